#include "Assets/Scripts/JumpCash.h"

#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/ObjectPool.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

void JumpCash::Bind(FieldBinder& b) {
    b("cashText", cashText);
    b("clipLength", clipLength);
    b("rise", rise);
}

void JumpCash::Awake() {
    if (cashText) opaque = cashText->color;
}

void JumpCash::Init(double cash) {
    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(cash));
    // A pop taken again from the pool starts its clip afresh.
    StopCoroutine(playing);
    playing = StartCoroutine(DestroySelf(clipLength));
}

Coroutine JumpCash::DestroySelf(float time) {
    float remaining = time;
    if (cashText) cashText->color = opaque;
    while (remaining > 0) {
        co_await NextFrame{};
        float step = Time::deltaTime < remaining ? Time::deltaTime : remaining;
        remaining -= Time::deltaTime;
        // The pop moves by steps, so a caller that re-parents it right after Init keeps its place.
        Vec3 at = gameObject().localPosition();
        at.y += rise * step / time;
        gameObject().SetLocalPosition(at);
        if (cashText) {
            Color faded = opaque;
            faded.a = opaque.a * (remaining > 0 ? remaining / time : 0);
            cashText->color = faded;
            cashText->Touch();
        }
    }
    if (cashText) cashText->color = opaque;
    ObjectPool::Despawn(&gameObject());
}
