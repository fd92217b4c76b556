#include "Assets/Scripts/Loading.h"

#include <string>

#include "Assets/Scripts/GameUtilities.h"
#include "platform/Application.h"
#include "platform/FieldBinder.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Numbers.h"
#include "platform/Time.h"

void Loading::Bind(FieldBinder& b) {
    b("loadingTime", loadingTime);
    b("progressText", progressText);
    b("progressFill", progressFill);
}

void Loading::Start() {
    if (!Application::Current()) return;
    asyncOperation = &Application::Current()->LoadSceneAsync("Game");
    asyncOperation->allowSceneActivation = false;
    StartCoroutine(Progress());
}

// The bar follows elapsed time, not the real loading, so the splash always shows for
// `loadingTime` seconds; the game scene takes over as soon as it is also loaded.
Coroutine Loading::Progress() {
    float timer = 0;
    while (timer < loadingTime) {
        float percent = timer / loadingTime * 100;
        int shown = Numbers::ToInt(Numbers::Round(static_cast<double>(percent)));
        GameUtilities::String::ToText(progressText, std::to_string(shown) + "%");
        if (progressFill) progressFill->SetFillAmount(timer / loadingTime);
        co_await NextFrame{};
        timer += Time::deltaTime;
    }
    asyncOperation->allowSceneActivation = true;
}
