/*
 * Keeps three player options in the preference store and puts them into effect in the game's
 * global settings. The getters read the store on every call and no copy is held here, so a Change
 * method must Keep the new value before Apply can show it. Apply covers the notation, the text
 * scale and the three labels; the frame rate is set apart from it, in Start and
 * ChangeBatterySaver.
 */
#include "Assets/Scripts/PlayerOptions.h"

#include "Assets/Scripts/BarrierController.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenController.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"

namespace {
// Takes for granted that a store is current, so one must be in place before Awake, whose Apply
// already reads the options.
PreferenceStore& Store() { return *PreferenceStore::Current(); }
constexpr const char* scientificText = "scientific";
}  // namespace

void PlayerOptions::BindMethods(MethodBinder<PlayerOptions>& m) {
    m("ChangeNotation", &PlayerOptions::ChangeNotation);
    m("ChangeTextSize", &PlayerOptions::ChangeTextSize);
    m("ChangeBatterySaver", &PlayerOptions::ChangeBatterySaver);
}

void PlayerOptions::Bind(FieldBinder& b) {
    b("notationLabel", notationLabel);
    b("textSizeLabel", textSizeLabel);
    b("batterySaverLabel", batterySaverLabel);
}

std::string PlayerOptions::KeyOf(const std::string& option) {
    return DataManager::Instance()->configuration->general.dataName + "." + option;
}

// Only this exact word selects the scientific form; any other stored text means letters.
bool PlayerOptions::scientific() const { return Store().GetString(KeyOf("notation")) == scientificText; }

int PlayerOptions::textSize() const {
    int stored = Store().GetInt(KeyOf("textSize"), 100);
    for (int size : textSizes)
        if (size == stored) return size;
    return 100;   // a value no game writes counts as the default
}

bool PlayerOptions::batterySaver() const { return Store().GetInt(KeyOf("batterySaver"), 0) != 0; }

// Awake puts the notation and text size in place before any label is written; the frame rate
// waits for Start, after the game manager has set its own.
void PlayerOptions::Awake() { Apply(); }

void PlayerOptions::Start() {
    Apply();
    // Only the "on" case is handled, so with the saver off the rate the game manager chose stays.
    if (batterySaver()) Time::targetFrameRate = batteryFrameRate;
}

void PlayerOptions::Apply() {
    bool sci = scientific();
    GameUtilities::Currencies::notation =
        sci ? GameUtilities::Currencies::Notation::Scientific : GameUtilities::Currencies::Notation::Letters;
    // The percentage becomes a factor: 125 gives 1.25.
    Label::textScale = static_cast<float>(textSize()) / 100.0f;
    GameUtilities::String::ToText(notationLabel, sci ? "Numbers: 1.5e3" : "Numbers: 1.5K");
    GameUtilities::String::ToText(textSizeLabel, "Text size: " + std::to_string(textSize()) + "%");
    GameUtilities::String::ToText(batterySaverLabel, batterySaver() ? "Battery saver: On" : "Battery saver: Off");
}

void PlayerOptions::Keep(const std::string& option, int value) {
    Store().SetInt(KeyOf(option), value);
    DataManager::Instance()->Commit(true);
}

void PlayerOptions::Keep(const std::string& option, const std::string& value) {
    Store().SetString(KeyOf(option), value);
    DataManager::Instance()->Commit(true);
}

// ---- the controls ----

void PlayerOptions::ChangeNotation() {
    // The stored value is read before it is overwritten, which is what makes each press switch to
    // the other form. Both choices are texts, so the string overload of Keep takes them.
    Keep("notation", scientific() ? "letters" : scientificText);
    Apply();
    RefreshAmounts();
}

void PlayerOptions::ChangeTextSize() {
    int size = textSize();
    int next = textSizes[0];
    // Steps 100 to 125, 125 to 150 and 150 back to 100. The loop stops one short of the end so
    // that i + 1 stays inside the array; 150 matches nothing in it and keeps the first size set
    // above.
    for (int i = 0; i < 2; ++i)
        if (textSizes[i] == size) next = textSizes[i + 1];
    Keep("textSize", next);
    Apply();
}

void PlayerOptions::ChangeBatterySaver() {
    bool on = !batterySaver();
    Keep("batterySaver", on ? 1 : 0);
    // Takes effect at once, without waiting for the next Start: 30 with the saver on, 60 with it
    // off. Apply then only has the label to bring up to date.
    Time::targetFrameRate = on ? batteryFrameRate : 60;
    Apply();
}

// Called after Apply, so that the amounts are converted again under the notation just set.
void PlayerOptions::RefreshAmounts() {
    GameManager* game = GameManager::Instance();
    if (!game->database) return;
    auto show = [](Label* label, double amount) {
        GameUtilities::String::ToText(label, GameUtilities::Currencies::Convert(amount));
    };
    // A change of nothing: the cash labels and every price that follows the cash re-read it.
    game->SetCash(0);
    GameUtilities::String::ToText(game->idleCashText, GameUtilities::Currencies::Convert(game->current().idleCash) + "/s");
    // The cash of each floor and of the elevator has a label of its own, written directly here; a
    // station without data is passed over.
    for (KitchenController* floor : game->kitchenController)
        if (floor && floor->kitchenData) show(floor->cashText, floor->kitchenData->cash);
    if (game->elevator && game->elevator->elevatorData) show(game->elevator->cashText, game->elevator->elevatorData->cash);
    if (game->barrier) game->barrier->Refresh();
}
