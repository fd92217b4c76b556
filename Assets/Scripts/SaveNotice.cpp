/*
 * Keeps a notice on screen while the game cannot be saved. Refresh does the work: it reads the
 * save problem from DataManager, where an empty text means that saving works, and either hides the
 * panel or fills in the message and shows it. The member wasFailing links one call to the next, so
 * that recovery is announced once.
 */
#include "Assets/Scripts/SaveNotice.h"

#include <ctime>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/Notification.h"
#include "platform/Application.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Label.h"

void SaveNotice::Bind(FieldBinder& b) {
    b("panel", panel);
    b("text", text);
    b("failedText", failedText);
    b("savedAgainText", savedAgainText);
}

namespace {
void FillIn(std::string& text, const std::string& field, const std::string& value) {
    for (std::size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
}

std::string LocalHourMinute(Clock::TimePoint moment) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    // If the local time cannot be determined, words take its place that still fit where the
    // message expects a time.
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "the last save";
    char out[16];
    std::strftime(out, sizeof out, "%H:%M", &local);
    return out;
}
}  // namespace

void SaveNotice::Awake() {
    if (!Register()) return;
    if (panel) panel->SetActive(false);
}

void SaveNotice::Start() {
    if (!IsInstance()) return;
    Refresh();   // the game may already have failed to save while it loaded
}

void SaveNotice::OnDestroy() { Unregister(); }

std::string SaveNotice::shown() const {
    return panel && panel->activeSelf() && text ? text->text() : std::string();
}

void SaveNotice::Refresh() {
    DataManager* data = DataManager::Instance();
    const std::string& problem = data->saveProblem();
    if (problem.empty()) {
        if (panel) panel->SetActive(false);
        // The warning needs an earlier failure, so ordinary successful saves pass without a word.
        if (wasFailing && Notification::instance) Notification::instance->Warning(savedAgainText);
        wasFailing = false;
        return;
    }
    wasFailing = true;
    double interval = Application::Current() ? Application::Current()->settings().autosaveSeconds : 0;
    std::string message = failedText;
    FillIn(message, "{reason}", problem);
    FillIn(message, "{since}", LocalHourMinute(data->storedAt()));
    // Fractions are cut off, so 12.9 is shown as 12. An interval below 1, including the 0 used
    // when there is no application, is shown as 30.
    FillIn(message, "{seconds}", std::to_string(interval >= 1 ? static_cast<long long>(interval) : 30LL));
    GameUtilities::String::ToText(text, message);
    if (panel) panel->SetActive(true);
}
