/*
 * Shows a station's next upgrade and buys it. Redraw reads the station through the virtual hooks,
 * asks GameProcess for the maximum, the bonus levels and the price, and writes labels, fills and
 * button from them. Choosing a step, buying and a change of cash all lead back to Redraw, which
 * also opens a closed panel. Redraw and Upgrade both take their step from Step, so the price shown
 * and the price charged follow the same calculation. The level belongs to the station and the cash
 * to the game's database; only the chosen step is kept here.
 */
#include "Assets/Scripts/UpgradePopup.h"

#include <algorithm>
#include <cmath>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenPopup.h"   // complete for the instantiation below
#include "Assets/Scripts/SoundManager.h"
#include "platform/Button.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Numbers.h"

template <class Base>
void UpgradePopup<Base>::Bind(FieldBinder& b) {
    b("popup", popup);
    b("title", title);
    b("currentLevel", currentLevel);
    b("nextLevel", nextLevel);
    b("currentLevelFill", currentLevelFill);
    b("nextLevelFill", nextLevelFill);
    b("bonusDiamond", bonusDiamond);
    b("levelNumber", levelNumber);
    b("upgradePrice", upgradePrice);
    b("upgradeButton", upgradeButton);
    b("enableSprite", enableSprite);
    b("disableSprite", disableSprite);
    b("handle", handle);
    b("selection", selection);
}

template <class Base>
void UpgradePopup<Base>::Start() {
    GameManager::Instance()->onCashChange += [this](double cash) { OnCashChange(cash); };
}

// ---- formats ----

template <class Base>
std::string UpgradePopup<Base>::Text(double value, Format format) {
    switch (format) {
        case Format::Amount: return GameUtilities::Currencies::Convert(value);
        case Format::PerSecond: return GameUtilities::Currencies::Convert(value) + "/s";
        case Format::Integer: return Numbers::ToText(Numbers::Round(value));
        case Format::Decimal: return Numbers::ToText(Numbers::Round(value, 2));
    }
    return {};
}

template <class Base>
void UpgradePopup<Base>::ShowValue(Label* label, double value, Format format) {
    GameUtilities::String::ToText(label, Text(value, format));
}

template <class Base>
void UpgradePopup<Base>::ShowGain(Label* label, double present, double after, Format format) {
    // A station that was last measured over fewer floors can lose output from a level (the
    // elevator's longer trip): that loss reads "-9/s", never "+-9/s".
    double gain = after - present;
    std::string magnitude = Text(std::fabs(gain), format);
    // The sign is decided on the rounded text: a speed change of -0.004 formats like zero, so it
    // reads as a gain of zero and not as a loss of zero.
    bool loss = gain < 0 && magnitude != Text(0, format);
    GameUtilities::String::ToText(label, (loss ? "-" : "+") + magnitude);
    // A loss reads in the colour of a loss, never in the gain's green.
    if (label) {
        label->color = loss ? lossColor : gainColor;
        label->Touch();
    }
}

template <class Base>
void UpgradePopup<Base>::ShowMax(Label* label) {
    GameUtilities::String::ToText(label, "Max");
    if (label) {
        label->color = gainColor;
        label->Touch();
    }
}

// ---- the panel ----

template <class Base>
bool UpgradePopup<Base>::IsMaxLevel() const {
    // A station past the top (kept from a tuning with a higher one) is at the top.
    return HasStation() && Level() >= GameProcess::Instance()->GetMaxLevel(location());
}

// An upgradeStep of 0 means Max and is worked out afresh from the present cash. The clamp keeps
// the result from 1 up to one below the maximum level: with a maximum of 100, a step of 150
// becomes 99. It takes no account of the present level, so Redraw and Upgrade each test level +
// step against the maximum.
template <class Base>
int UpgradePopup<Base>::Step() const {
    GameProcess* process = GameProcess::Instance();
    int level = Level();
    int step = upgradeStep;
    if (step == 0)
        step = process->GetMaxUpgradeLevel(DataManager::Instance()->database.cash, Reduce(), level, location(), Floor());
    int top = process->GetMaxLevel(location()) - 1;
    return std::max(1, std::min(step, top));
}

template <class Base>
void UpgradePopup<Base>::Redraw() {
    if (!HasStation()) return;
    GameProcess* process = GameProcess::Instance();
    int level = Level();
    GameUtilities::String::ToText(title, TitleText() + std::to_string(level));

    int last = process->GetLastBonusAtLevel(level, location());
    int next = process->GetNextBonusAtLevel(level, location());
    // With no further bonus, `next` is only the sentinel and `span` means nothing; both fills then
    // show 1 without dividing by it.
    bool noBonus = next == noFurtherBonus;
    GameUtilities::String::ToText(currentLevel, "Level " + std::to_string(level));
    GameUtilities::String::ToText(nextLevel, noBonus ? std::string("Boost maximum.")
                                                     : "Next boost at level " + std::to_string(next));
    // The span between two bonus levels, in single precision.
    float span = static_cast<float>(next - last);
    // With bonus levels at 10 and 25, level 16 fills (16 - 10) / 15 = 0.4 of the bar.
    if (currentLevelFill)
        currentLevelFill->SetFillAmount(noBonus ? 1.0f : static_cast<float>(level - last) / span);
    ShowPresent();

    if (IsMaxLevel()) {
        ShowMaxGains();
        ShowMax(levelNumber);
        GameUtilities::String::ToText(upgradePrice, "0");
        if (upgradeButton) upgradeButton->sprite = disableSprite;
        if (auto* button = upgradeButton ? upgradeButton->gameObject().template GetComponent<Button>() : nullptr)
            button->interactable = false;
    } else {
        int step = Step();
        ShowGains(level + step);
        double price = process->GetUpgradePrice(level, step, Reduce(), location(), Floor());
        GameUtilities::String::ToText(levelNumber, "Level Up x" + std::to_string(step));
        GameUtilities::String::ToText(upgradePrice, GameUtilities::Currencies::Convert(price));
        // These are the conditions Upgrade checks again before it buys; change them together. The
        // sum is made in long long so that a level near the largest int cannot overflow.
        bool buyable = DataManager::Instance()->database.cash >= price &&
                       static_cast<long long>(level) + step <= process->GetMaxLevel(location());
        if (upgradeButton) upgradeButton->sprite = buyable ? enableSprite : disableSprite;
        if (auto* button = upgradeButton ? upgradeButton->gameObject().template GetComponent<Button>() : nullptr)
            button->interactable = buyable;
        // Past the next bonus level the fill shows full.
        if (nextLevelFill)
            nextLevelFill->SetFillAmount(noBonus ? 1.0f : static_cast<float>(level + step - last) / span);
        // Counts the diamonds for going from the present level to the one after the step, with the
        // same arguments as Upgrade.
        int bonus = process->GetDiamondBonus(level + step, level, location());
        GameUtilities::String::ToText(bonusDiamond, "+" + std::to_string(bonus));
        if (bonusDiamond) bonusDiamond->gameObject().SetActive(bonus > 0);
    }

    // Only a closed panel plays the sound, so the redraws that follow cash while it is open stay
    // silent.
    if (popup && !popup->activeSelf()) {
        SoundManager::Instance()->Play("Popup");
        popup->SetActive(true);
    }
}

// ---- controls ----

template <class Base>
void UpgradePopup<Base>::SelectUpgradeStep(int value) {
    upgradeStep = value;
    // Turns the step into its place in `selection`, ordered 1, 10, 50, Max: 10 gives 1, 50 gives
    // 2, 0 gives 3, and any other value gives the first place.
    std::size_t index = value == 0 ? 3 : value == 10 ? 1 : value == 50 ? 2 : 0;
    if (handle && index < selection.size() && selection[index]) handle->SetPosition(selection[index]->position());
    // The choice and its marker are already kept at this point; only the redraw is skipped without
    // a station or at the top level.
    if (!HasStation() || IsMaxLevel()) return;
    Redraw();
}

template <class Base>
void UpgradePopup<Base>::Upgrade() {
    if (!HasStation() || IsMaxLevel()) return;
    GameProcess* process = GameProcess::Instance();
    int level = Level();
    int step = Step();
    if (static_cast<long long>(level) + step > process->GetMaxLevel(location())) return;
    // Price and bonus must be worked out from the old level, before Level() is raised below.
    double price = process->GetUpgradePrice(level, step, Reduce(), location(), Floor());
    GameManager* game = GameManager::Instance();
    if (game->database->cash < price) return;
    game->SetDiamond(process->GetDiamondBonus(level + step, level, location()));
    // Level() returns a reference, so this raises the station's own level; UpgradeStation runs
    // after it and finds the new one.
    Level() += step;
    UpgradeStation();
    game->SetCash(-price);
    game->IdleCashCompute();
    SoundManager::Instance()->Play("Upgrade");
    Redraw();
}

template <class Base>
void UpgradePopup<Base>::Close() {
    if (popup) popup->SetActive(false);
}

template <class Base>
void UpgradePopup<Base>::OnCashChange(double) {
    // Redraw opens a closed panel, so without the activeSelf test a change of cash would make the
    // panel pop up. The amount passed in is ignored, since Redraw reads the cash itself.
    if (!popup || !popup->activeSelf() || !HasStation() || IsMaxLevel()) return;
    Redraw();
}

// The header declares these two as extern templates, so their code is made here; a panel with
// another Base needs a line in both places.
template class UpgradePopup<Component>;
template class UpgradePopup<Singleton<KitchenPopup>>;
