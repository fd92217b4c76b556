#pragma once
// The game's calculator: station statistics, floor and upgrade prices, bonus levels, instant
// cash, manager prices and the drawing of new managers. It keeps no state of its own; every
// answer follows from the arguments and the tuning. The single- and double-precision steps
// are kept exactly as the economy was balanced, so prices come out the same to the last bit.
#include <string>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/ElevatorProperties.h"
#include "Assets/Scripts/GameTypes.h"
#include "Assets/Scripts/KitchenProperties.h"
#include "Assets/Scripts/ManagerProfile.h"
#include "Assets/Scripts/RestaurantProperties.h"
#include "platform/Singleton.h"
#include "platform/Vec3.h"

class GameProcess : public Singleton<GameProcess> {
public:
    Configuration* configuration = nullptr;

    void Bind(FieldBinder& binder) override;

    // Largest int: no bonus level lies above.
    static constexpr int noFurtherBonus = 2147483647;

    // Floor prices: in cash, and in diamonds from minutes of idle income.
    double GetFloorPrice(int floor) const;
    int GetFloorPrice(int floor, double idleCash) const;

    // Upgrades: the price of `step` levels from `level`, and how many levels `cash` buys.
    double GetUpgradePrice(int level, int step, int reduce, Location location, int floor) const;
    int GetMaxUpgradeLevel(double cash, int reduce, int level, Location location, int floor) const;
    // The same count, given the price of the next level (GetUpgradePrice with step 1), which
    // a station may keep while its level and cost reduction stay the same.
    int MaxUpgradeLevel(double cash, double nextLevelPrice, int level, Location location) const;
    int GetMaxLevel(Location location) const;

    // Station statistics at a level.
    double GetTotalPerformance(int loop, float distance, float movementSpeed, double workingSpeed,
                               double capacity) const;
    KitchenProperties GetKitchenProperties(float distance, int floor, int level, float multiplier) const;
    ElevatorProperties GetElevatorProperties(float distance, int level) const;
    RestaurantProperties GetRestaurantProperties(float distance, int level) const;

    // Bonus levels and their diamonds.
    int GetNextBonusAtLevel(int level, Location location) const;
    int GetLastBonusAtLevel(int level, Location location) const;
    int GetDiamondBonus(int nextLevel, int currentLevel, Location location) const;

    // Shop cash.
    double GetInstantCash(double idleCash) const;

    // Managers: prices, a freshly drawn hire, and the look-ups of skill numbers and looks.
    double GetManagerPrice(int count, Location position) const;
    ManagerProfile GetManagerProfile(Location location, double price, bool noJunior) const;
    int GetManagerSkillDuration(Experience experience, ManagerSkill skill) const;
    int GetManagerSkillCooldown(Experience experience, ManagerSkill skill) const;
    int GetManagerSkillEffective(Experience experience, ManagerSkill skill) const;
    Color GetManagerTextColor(Experience experience) const;
    Color GetManagerBorderColor(Experience experience) const;
    std::string GetManagerAvatarSprite(Experience experience) const;
    std::string GetManagerSkillSprite(ManagerSkill skill, bool value) const;

private:
    const std::vector<Configuration::NextBonusLevel>& BonusTable(Location location) const;
    const Configuration::SkillEffective* FindSkillEffective(Experience experience, ManagerSkill skill) const;
    const Configuration::ExperienceRate* FindExperience(Experience experience) const;
    Experience DrawExperience(bool noJunior) const;
    ManagerSkill DrawSkill() const;
};
