/*
 * Computes the game's economy from the tuning in `configuration`: floor, upgrade and manager
 * prices, station statistics, bonus levels, and the random draws for new managers. The
 * calculations are const, so a result depends on the arguments, the tuning and, for manager
 * profiles, the draw. Floor prices feed both the upgrade price and the batch size of a kitchen,
 * and the figures of a station end in GetTotalPerformance, which turns them into a rate per
 * second. The tuning is followed without a null check, so Bind or GameManager::Start must have set
 * it before the first calculation.
 */
#include "Assets/Scripts/GameProcess.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Assets/Scripts/TuningAsset.h"
#include "platform/FieldBinder.h"
#include "platform/Numbers.h"
#include "platform/Random.h"

namespace {

// A percent p as the growth factor (p + 100) / 100, in single precision.
float GrowthOf(float percent) {
    return (percent + 100.0f) / 100.0f;
}

// Number of levels in `levels` that `level` has reached: each adds one worker.
int Reached(const std::vector<int>& levels, int level) {
    int count = 0;
    for (int e : levels)
        if (e <= level) ++count;
    return count;
}

bool KnownLocation(Location location) {
    return location == Location::Kitchen || location == Location::Elevator || location == Location::Restaurant;
}

}  // namespace

void GameProcess::Bind(FieldBinder& b) {
    std::string asset = "config.json";
    b("configuration", asset);
    // The tuning is loaded only when fields are read in; in other modes the pointer stays as it
    // is.
    if (b.mode() == FieldBinder::Mode::Read) configuration = TuningAsset::Load(asset);
}

// ---- floor prices ----

double GameProcess::GetFloorPrice(int floor) const {
    // Floors count from 0, where both powers are 1 and the price is baseUnlockPrice.
    const auto& k = configuration->kitchen;
    // Every barrier below the floor multiplies its price once more.
    int q = k.barrierStep >= 1 ? floor / k.barrierStep : 0;
    return Numbers::Round(std::pow(static_cast<double>(k.unlockPriceFactor), floor) * k.baseUnlockPrice *
                          std::pow(static_cast<double>(k.unlockBarrierFactor), q));
}

int GameProcess::GetFloorPrice(int floor, double idleCash) const {
    const auto& k = configuration->kitchen;
    // The price in minutes of idle income; no income at all gives the lowest price.
    int minutes = Numbers::ToInt(GetFloorPrice(floor) / idleCash / 60);
    if (minutes < k.minSuperCashUnlock) return k.minSuperCashUnlock;
    if (minutes > k.maxSuperCashUnlock) return k.maxSuperCashUnlock;
    return minutes;
}

// ---- upgrades ----

double GameProcess::GetUpgradePrice(int level, int step, int reduce, Location location, int floor) const {
    // `floor` matters only for a kitchen, whose upgrades start from its own unlock price; the
    // other stations have a fixed base price.
    double base = 0;
    float p = 0;
    switch (location) {
        case Location::Kitchen:
            base = GetFloorPrice(floor);
            p = configuration->kitchen.upgradePriceFactor;
            break;
        case Location::Elevator:
            base = configuration->elevator.baseUpgradePrice;
            p = configuration->elevator.upgradePriceFactor;
            break;
        case Location::Restaurant:
            base = configuration->restaurant.baseUpgradePrice;
            p = configuration->restaurant.upgradePriceFactor;
            break;
    }
    float r = GrowthOf(p);
    double R = r;
    // The subtraction is done in single precision and then widened. MaxUpgradeLevel forms the same
    // ratio in the same way, so keep the two alike or prices and affordable counts drift apart.
    double rMinusOne = r - 1.0f;
    // The geometric sum base × (R^level + ... + R^(level + step - 1)).
    double levels = static_cast<double>(level) + step;
    // With base 100, 10 percent growth, level 1 and step 2 this is 100 × (1.331 - 1.1) / 0.1 =
    // 231, the sum of 110 and 121.
    double c = Numbers::Round(base * ((std::pow(R, levels) - std::pow(R, level)) / rMinusOne));
    // A manager's upgrade-cost skill takes its percent off the rounded price.
    return c + (c / -100) * reduce;
}

int GameProcess::GetMaxUpgradeLevel(double cash, int reduce, int level, Location location, int floor) const {
    // The reduction goes into the price of one level and is not needed after that, because it
    // scales the price of each further level by the same percent.
    return MaxUpgradeLevel(cash, GetUpgradePrice(level, 1, reduce, location, location == Location::Kitchen ? floor : 0),
                           level, location);
}

int GameProcess::MaxUpgradeLevel(double cash, double one, int level, Location location) const {
    int maxLevel = 0;
    float p = 0;
    switch (location) {
        case Location::Kitchen:
            maxLevel = configuration->kitchen.maxLevel;
            p = configuration->kitchen.upgradePriceFactor;
            break;
        case Location::Elevator:
            maxLevel = configuration->elevator.maxLevel;
            p = configuration->elevator.upgradePriceFactor;
            break;
        case Location::Restaurant:
            maxLevel = configuration->restaurant.maxLevel;
            p = configuration->restaurant.upgradePriceFactor;
            break;
    }
    float r = GrowthOf(p);
    double rMinusOne = r - 1.0f;
    // Inverts the geometric sum that starts with the next level's price.
    int n = Numbers::ToInt(std::log(cash / one * rMinusOne + 1) / std::log(static_cast<double>(r)));
    // Nothing affordable can come out as a huge negative count (no cash, a free level).
    if (n < 0) return 0;
    // Compared wide: a fortune worth more levels than an int holds must still stop at the top,
    // and a station past the top (a save from a tuning with a higher one) has none to buy.
    if (static_cast<long long>(level) + n > maxLevel) return std::max(0, maxLevel - level);
    return n;
}

int GameProcess::GetMaxLevel(Location location) const {
    // A location that is neither restaurant nor elevator gets the kitchen's limit.
    if (location == Location::Restaurant) return configuration->restaurant.maxLevel;
    if (location == Location::Elevator) return configuration->elevator.maxLevel;
    return configuration->kitchen.maxLevel;
}

// ---- station statistics ----

double GameProcess::GetTotalPerformance(int loop, float distance, float movementSpeed, double workingSpeed,
                                        double capacity) const {
    // `loop` is the number of times the load is handled per trip. Capacity 120 at 60 per second
    // takes 2 seconds, and distance 10 at speed 5 takes 4 seconds both ways, so one handling gives
    // 120 / 6 = 20 per second and two give 120 / 8 = 15.
    double handling = capacity / workingSpeed * loop;
    float walkingTime = (distance + distance) / movementSpeed;  // there and back
    double walking = walkingTime;
    return Numbers::Round(capacity / (handling + walking));
}

KitchenProperties GameProcess::GetKitchenProperties(float distance, int floor, int level, float multiplier) const {
    const auto& k = configuration->kitchen;
    level = std::min(level, k.maxLevel);  // past the top plays as the top
    // F / F^floor below equals F^(1 - floor): floor 0 multiplies its price by F, floor 1 by 1 and
    // floor 2 by 1 / F. For an F above 1 this holds the batch back as prices rise.
    double F = k.transporterCapacityFactor;
    float a = GrowthOf(k.upgradeBonusFactor);
    KitchenProperties properties;
    // Deeper floors cost more; their batch grows with the price but less than it.
    properties.transporterCapacity =
        Numbers::Round(GetFloorPrice(floor) * (F / std::pow(F, floor)) *
                       std::pow(static_cast<double>(a), static_cast<double>(level) - 1) * multiplier);
    // The speed is derived from the finished capacity, so cooking one batch takes about
    // baseCookingTime at every level. Capacity and both speeds must be set before totalExtraction,
    // which reads them.
    properties.workingSpeed = Numbers::Round(properties.transporterCapacity / k.baseCookingTime);
    properties.walkingSpeed = k.baseWalkingSpeed;
    properties.totalExtraction = GetTotalPerformance(1, distance, properties.walkingSpeed, properties.workingSpeed,
                                                     properties.transporterCapacity);
    // The worker count does not enter totalExtraction, which is the rate of a single transporter.
    properties.transporter = 1 + Reached(k.bonusTransporterLevel, level);
    return properties;
}

ElevatorProperties GameProcess::GetElevatorProperties(float distance, int level) const {
    const auto& e = configuration->elevator;
    level = std::min(level, e.maxLevel);
    float a = GrowthOf(e.upgradeLoadBonusFactor);
    // loadFactor is a surcharge on the base price here: 20 with a base of 50 gives a first load of
    // 60. Level 1 has exponent 0 below and so carries exactly this load, rounded.
    float first = ((e.loadFactor + 100.0f) / 100.0f) * static_cast<float>(e.baseUpgradePrice);
    ElevatorProperties properties;
    properties.load = Numbers::Round(std::pow(static_cast<double>(a), static_cast<double>(level) - 1) * first);
    properties.loadingSpeed = Numbers::Round(properties.load / e.baseLoadingTime);
    // The speed grows with the level itself, so level 1 already has one step.
    float m = e.baseMovementSpeed;
    float t = e.movementSpeedFactor / 100.0f;
    // With a base speed of 2, a factor of 10 and level 5, each level adds 0.2, so the speed is 2 +
    // 1 = 3. The growth is linear, unlike that of the load.
    t = m * t;
    t = t * static_cast<float>(level);
    float s = m + t;
    properties.movementSpeed = static_cast<float>(Numbers::Round(static_cast<double>(s), 2));
    properties.transportation =
        GetTotalPerformance(1, distance, properties.movementSpeed, properties.loadingSpeed, properties.load);
    return properties;
}

RestaurantProperties GameProcess::GetRestaurantProperties(float distance, int level) const {
    const auto& r = configuration->restaurant;
    level = std::min(level, r.maxLevel);
    float a = GrowthOf(r.upgradeLoadBonusFactor);
    // loadFactor is a plain percentage here, without the 100 the elevator adds: 20 with a base of
    // 50 gives a first load of 10.
    float first = (r.loadFactor / 100.0f) * static_cast<float>(r.baseUpgradePrice);
    RestaurantProperties properties;
    properties.loadPerWaiter =
        Numbers::Round(std::pow(static_cast<double>(a), static_cast<double>(level) - 1) * first);
    properties.loadingSpeed = Numbers::Round(properties.loadPerWaiter / r.baseLoadingTime);
    properties.walkingSpeed = r.baseWalkingSpeed;
    // Two handling phases: taking from the elevator and handing in at the counter.
    properties.transportation = GetTotalPerformance(2, distance, properties.walkingSpeed, properties.loadingSpeed,
                                                    properties.loadPerWaiter);
    // As with the kitchen's transporters, the number of waiters is left out of `transportation`,
    // which describes one waiter.
    properties.waiter = 1 + Reached(r.bonusWaiterLevel, level);
    return properties;
}

// ---- bonus levels ----

const std::vector<Configuration::NextBonusLevel>& GameProcess::BonusTable(Location location) const {
    if (location == Location::Elevator) return configuration->elevator.bonus;
    if (location == Location::Restaurant) return configuration->restaurant.bonus;
    return configuration->kitchen.bonus;
}

int GameProcess::GetNextBonusAtLevel(int level, Location location) const {
    const auto& bonus = BonusTable(location);
    if (bonus.empty() || level >= bonus.back().level) return noFurtherBonus;
    // The comparison is strict, so a level that has just earned its bonus looks to the following
    // one: with bonuses at 10, 25 and 50, level 10 gives 25 and level 50 gives noFurtherBonus.
    for (const auto& entry : bonus)
        if (entry.level > level) return entry.level;
    return noFurtherBonus;
}

int GameProcess::GetLastBonusAtLevel(int level, Location location) const {
    const auto& bonus = BonusTable(location);
    if (bonus.empty() || level < bonus.front().level) return 0;
    // The entry before the first one still ahead is the last one reached. With bonuses at 10, 25
    // and 50, level 30 stops at 50 and gives 25; level 5 has already returned 0.
    for (std::size_t i = 0; i < bonus.size(); ++i)
        if (bonus[i].level > level) return i == 0 ? 0 : bonus[i - 1].level;
    // At or beyond the last bonus level there is no range to fill any more.
    return 0;
}

int GameProcess::GetDiamondBonus(int nextLevel, int currentLevel, Location location) const {
    const auto& bonus = BonusTable(location);
    if (bonus.empty() || bonus.back().level < currentLevel) return 0;
    // The current level's own bonus was paid when it was reached.
    long long diamonds = 0;
    for (const auto& entry : bonus)
        if (entry.level > currentLevel && entry.level <= nextLevel) diamonds += entry.superCash;
    return diamonds > INT_MAX ? INT_MAX : static_cast<int>(diamonds);
}

// ---- shop cash ----

double GameProcess::GetInstantCash(double idleCash) const {
    double x = Numbers::Round(configuration->general.instantCoinTime * idleCash);
    // Idle income of zero, or so small that the product rounds to zero, falls back to the fixed
    // base amount.
    if (x > 0) return x;
    return configuration->general.baseInstantCoin;
}

// ---- managers ----

double GameProcess::GetManagerPrice(int count, Location position) const {
    int base = 0;
    float factor = 0;
    switch (position) {
        case Location::Kitchen:
            base = configuration->kitchen.baseManagerPrice;
            factor = configuration->kitchen.hireManagerFactor;
            break;
        case Location::Elevator:
            base = configuration->elevator.baseManagerPrice;
            factor = configuration->elevator.hireManagerFactor;
            break;
        case Location::Restaurant:
            base = configuration->restaurant.baseManagerPrice;
            factor = configuration->restaurant.hireManagerFactor;
            break;
        default:
            return 0;
    }
    // The factor is a direct multiplier, not a percentage as in the upgrade prices: base 100,
    // factor 2 and count 3 give 800, and count 0 gives the base price.
    return Numbers::Round(std::pow(static_cast<double>(factor), count) * base);
}

ManagerProfile GameProcess::GetManagerProfile(Location location, double price, bool noJunior) const {
    ManagerProfile profile;
    profile.price = price;
    profile.location = location;
    profile.experience = DrawExperience(noJunior);
    // A skill the station cannot use is drawn again; the tuning guarantees one can be drawn.
    bool known = KnownLocation(location);
    // Drawing again until the skill fits keeps the relative weights of the allowed skills. For an
    // unknown location the first draw stands, since the loop could otherwise run without end.
    do {
        profile.skill = DrawSkill();
    } while (known && !Configuration::SkillAllowed(location, profile.skill));
    return profile;
}

// Weighted draw over the grades; the special hire leaves out entry 0, the lowest grade.
Experience GameProcess::DrawExperience(bool noJunior) const {
    const auto& grades = configuration->experienceRate;
    // The total must cover the same entries as the loop below, so both begin at `start`. Leaving
    // out the lowest grade depends on it being entry 0 of the table.
    std::size_t start = noJunior ? 1 : 0;
    long long total = 0;
    for (std::size_t i = start; i < grades.size(); ++i) total += grades[i].rate;
    long long a = Random::Range(0, static_cast<int>(total > INT_MAX ? INT_MAX : total));
    for (std::size_t i = start; i < grades.size(); ++i) {
        // The roll is used up entry by entry: with rates 70, 20 and 10, a roll of 75 leaves 5
        // after the first and -15 after the second, so the second grade is drawn.
        a -= grades[i].rate;
        if (a <= 0) return grades[i].experience;
    }
    return Experience::Junior;
}

// Weighted draw over all skills.
ManagerSkill GameProcess::DrawSkill() const {
    const auto& skills = configuration->skillRate;
    long long total = 0;
    for (const auto& entry : skills) total += entry.rate;
    long long b = Random::Range(0, static_cast<int>(total > INT_MAX ? INT_MAX : total));
    for (const auto& entry : skills) {
        b -= entry.rate;
        if (b <= 0) return entry.skill;
    }
    // Reached when the table is empty and the loop had nothing to draw.
    return ManagerSkill::UpgradeCost;
}

const Configuration::SkillEffective* GameProcess::FindSkillEffective(Experience experience,
                                                                     ManagerSkill skill) const {
    // The pointer leads into the tuning's own table, so it must not outlive a change to that
    // table. The first match wins, and null means the pair is not tuned; the three skill getters
    // turn that into 0.
    for (const auto& entry : configuration->skillEffective)
        if (entry.experience == experience && entry.skill == skill) return &entry;
    return nullptr;
}

const Configuration::ExperienceRate* GameProcess::FindExperience(Experience experience) const {
    for (const auto& entry : configuration->experienceRate)
        if (entry.experience == experience) return &entry;
    return nullptr;
}

int GameProcess::GetManagerSkillDuration(Experience experience, ManagerSkill skill) const {
    const auto* entry = FindSkillEffective(experience, skill);
    return entry ? entry->remaining : 0;
}

int GameProcess::GetManagerSkillCooldown(Experience experience, ManagerSkill skill) const {
    const auto* entry = FindSkillEffective(experience, skill);
    return entry ? entry->cooldown : 0;
}

int GameProcess::GetManagerSkillEffective(Experience experience, ManagerSkill skill) const {
    const auto* entry = FindSkillEffective(experience, skill);
    return entry ? entry->effective : 0;
}

Color GameProcess::GetManagerTextColor(Experience experience) const {
    const auto* entry = FindExperience(experience);
    // An untuned grade gets a colour with all components zero.
    return entry ? entry->textColor : Color{0, 0, 0, 0};
}

Color GameProcess::GetManagerBorderColor(Experience experience) const {
    const auto* entry = FindExperience(experience);
    return entry ? entry->borderColor : Color{0, 0, 0, 0};
}

std::string GameProcess::GetManagerAvatarSprite(Experience experience) const {
    const auto* entry = FindExperience(experience);
    return entry ? entry->avatar : std::string();
}

std::string GameProcess::GetManagerSkillSprite(ManagerSkill skill, bool value) const {
    for (const auto& entry : configuration->skillRate)
        if (entry.skill == skill) return value ? entry.enableSprite : entry.disableSprite;
    return std::string();
}
