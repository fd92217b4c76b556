#pragma once
// What the three station upgrade panels share: the level and its progress toward the next
// bonus level, the chosen step (1, 10, 50 or as many levels as the cash buys), its price and
// bonus diamonds, and buying it. Each panel adds its own station and statistic rows; `Base`
// is the component kind the panel is (the kitchen panel is the game's single instance).
#include <string>
#include <vector>

#include "Assets/Scripts/GameTypes.h"
#include "platform/Component.h"
#include "platform/Singleton.h"
#include "platform/Vec3.h"

class GameObject;
class Image;
class KitchenPopup;
class Label;

template <class Base>
class UpgradePopup : public Base {
public:
    // Largest int: no bonus level lies above.
    static constexpr int noFurtherBonus = 2147483647;
    // What a level adds reads in green, what it takes away in red.
    static constexpr Color gainColor{0.18f, 0.55f, 0.12f, 1};
    static constexpr Color lossColor{0.8f, 0.2f, 0.13f, 1};

    GameObject* popup = nullptr;               // the panel; visible while open
    Label* title = nullptr;                    // station name and level
    Label* currentLevel = nullptr;             // "Level " and the level
    Label* nextLevel = nullptr;                // the next bonus level, or "Boost maximum."
    Image* currentLevelFill = nullptr;         // from the last bonus level toward the next, now
    Image* nextLevelFill = nullptr;            // the same after the chosen step
    Label* bonusDiamond = nullptr;             // diamonds the chosen step awards; hidden when none
    Label* levelNumber = nullptr;              // "Level Up x" and the step, or "Max"
    Label* upgradePrice = nullptr;
    Image* upgradeButton = nullptr;            // the buy control
    std::string enableSprite = "button_green";
    std::string disableSprite = "button_grey";
    GameObject* handle = nullptr;              // the marker on the chosen step control
    std::vector<GameObject*> selection;        // the step controls: 1, 10, 50, Max
    int upgradeStep = 1;                       // 1, 10, 50, or 0 for Max; kept while the game runs

    // Bound to the step controls, the buy control and the close control.
    void SelectUpgradeStep(int value);
    void Upgrade();
    virtual void Close();

    bool IsMaxLevel() const;
    // Follows the player's cash while the panel is open.
    void OnCashChange(double cash);

    void Start() override;
    void Bind(FieldBinder& binder) override;

protected:
    // Row formats: an amount, an amount per second, a count, a speed to two decimals.
    enum class Format { Amount, PerSecond, Integer, Decimal };
    static std::string Text(double value, Format format);
    static void ShowValue(Label* label, double value, Format format);
    // "+" and the gain ("-" and a loss); a speed's gain is rounded after the subtraction.
    static void ShowGain(Label* label, double present, double after, Format format);
    static void ShowMax(Label* label);

    // Fills the panel and opens it (silently when it is open already).
    void Redraw();
    // The chosen step as it will be bought: Max as far as the cash reaches, at least one
    // level and below the maximum level.
    int Step() const;

    // The station the panel serves.
    virtual bool HasStation() const = 0;
    virtual int& Level() const = 0;
    virtual Location location() const = 0;
    virtual int Floor() const { return 0; }
    virtual int Reduce() const = 0;
    virtual std::string TitleText() const = 0;
    virtual void UpgradeStation() = 0;
    // Its statistic rows: the present values, the gains at `level`, or "Max" in every gain.
    virtual void ShowPresent() = 0;
    virtual void ShowGains(int level) = 0;
    virtual void ShowMaxGains() = 0;
};

extern template class UpgradePopup<Component>;
extern template class UpgradePopup<Singleton<KitchenPopup>>;
