/*
 * Turns the JSON text of the tuning into a Configuration and rejects it at the first rule it
 * breaks. Small checks on single values are combined into one validator per section, and Validate
 * runs those in a fixed order, so later ones can rely on what earlier ones proved. A failed check
 * throws a JsonIO::Error that knows only the field; the loading functions catch it and rethrow it
 * as Configuration::Error with the source's name in front. The two rule functions at the end serve
 * these checks as well as outside callers.
 */
#include "Assets/Scripts/Configuration.h"

#include <climits>

#include "platform/DataFile.h"

namespace {

using Field = std::string;

// The arguments are evaluated before the call, so the problem text is built even when the check
// passes, and an index used in the condition must already be valid at the call.
void Require(bool ok, const Field& field, const std::string& problem) {
    if (!ok) throw JsonIO::Error(field, problem);
}

// ---- single numbers ----

void AtLeast(int value, int low, const Field& field) {
    Require(value >= low, field, "must be at least " + std::to_string(low));
}

// Counts that size what the game builds: held to the fixed bounds a save is held to.
void Between(int value, int low, int high, const Field& field) {
    AtLeast(value, low, field);
    Require(value <= high, field, "must be at most " + std::to_string(high));
}

void Workers(const std::vector<int>& levels, const Field& field) {
    // Strictly less, because one worker is there before any level adds another: 99 levels give 100
    // workers, which is exactly workerBound.
    Require(levels.size() < static_cast<std::size_t>(Configuration::workerBound), field,
            "may list at most " + std::to_string(Configuration::workerBound - 1) + " levels (one worker each)");
}

// Ints and floats both convert to double without loss, so one check serves both. A NaN fails the
// comparison and is rejected too.
void NotNegative(double value, const Field& field) {
    Require(value >= 0, field, "must not be negative");
}

void Positive(double value, const Field& field) {
    Require(value > 0, field, "must be above 0");
}

// A percent p that enters as (100 + p) / 100 must keep that factor above 0.
void AboveMinusHundred(float value, const Field& field) {
    Require(value > -100, field, "must be above -100");
}

// Upgrade prices divide by the growth r - 1, evaluated in single precision as the formulas do.
void Growth(float percent, const Field& field) {
    // Checking the percent itself would not be enough: 0.000001 is above 0, but added to 100 in
    // single precision it vanishes, r becomes exactly 1 and the price formula would divide by
    // zero.
    float r = (percent + 100.0f) / 100.0f;
    Require(r - 1.0f > 0, field, "must be above 0: upgrade prices grow by this percent per level");
}

void UnitColor(const Color& color, const Field& field) {
    auto unit = [](float x) { return x >= 0 && x <= 1; };
    Require(unit(color.r) && unit(color.g) && unit(color.b) && unit(color.a), field,
            "colour components must lie between 0 and 1");
}

// The saved game is stored under this key; keep it to characters every store accepts.
void SafeKey(const std::string& key, const Field& field) {
    Require(!key.empty(), field, "must not be empty");
    // Explicit ranges keep the test independent of the locale and reject every byte outside ASCII.
    for (char c : key) {
        bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '-';
        Require(safe, field, "may only hold letters, digits, '_', '.' and '-'");
    }
}

// The value may come from a number in the file, and an enum can hold one that matches no
// enumerator, so the range is tested on the int.
bool ValidSkill(ManagerSkill skill) {
    int s = static_cast<int>(skill);
    return s >= 0 && s <= static_cast<int>(ManagerSkill::LoadExpansion);
}

bool ValidExperience(Experience experience) {
    int e = static_cast<int>(experience);
    return e >= 0 && e <= static_cast<int>(Experience::Master);
}

// ---- tables ----

// The bonus look-ups read the first and last entries and stop at the first entry above a level.
void BonusTable(const std::vector<Configuration::NextBonusLevel>& bonus, const Field& field) {
    Require(!bonus.empty(), field, "must not be empty");
    // Equal neighbours pass, only a drop is refused: levels 10, 10, 20 are accepted, while 10, 5
    // fails at entry 1. Entry 0 has no predecessor, hence the guard before reading i - 1.
    for (std::size_t i = 0; i < bonus.size(); ++i) {
        Field entry = JsonIO::Index(field, i);
        if (i > 0)
            Require(bonus[i].level >= bonus[i - 1].level, entry + ".level",
                    "must not be below the level before it (the table is sorted by level)");
        NotNegative(bonus[i].superCash, entry + ".superCash");
    }
}

// Sum of weights that must fit the int the draw works with.
template <class Entry>
void Weights(const std::vector<Entry>& table, std::size_t from, const Field& field) {
    // Summed in a wider type so that an excess can be seen instead of overflowing: two weights of
    // 2000000000 make 4000000000 here and are refused. Entries before `from` are neither checked
    // nor counted.
    long long total = 0;
    for (std::size_t i = from; i < table.size(); ++i) {
        NotNegative(table[i].rate, JsonIO::Index(field, i) + ".rate");
        total += table[i].rate;
    }
    Require(total <= INT_MAX, field, "the weights add up to more than 2147483647");
}

// A skill draw rolls b in [0, total) and takes the first entry whose running sum reaches b, so
// entry 0 also takes roll 0 and the last entry never gets its top roll. A location whose
// allowed skills get no roll at all would redraw for ever.
bool Drawable(const std::vector<Configuration::SkillRate>& table, Location location) {
    // Works out the range of rolls, low to high, that each entry wins. With weights 3, 0, 2 the
    // rolls are 0 to 4: entry 0 takes 0 to 3, entry 1 gets low 4 and high 3, so nothing, and entry
    // 2 takes 4. With weights 3, 1 the last entry gets low 4 and high 3 and cannot be drawn at
    // all. The weights must already be known not to be negative.
    long long total = 0;
    for (const auto& entry : table) total += entry.rate;
    // When all weights are 0 the only roll considered is 0, which falls to entry 0; an empty table
    // has no entry to take it and returns false.
    long long topRoll = total > 0 ? total - 1 : 0;
    long long sum = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        long long low = i == 0 ? 0 : sum + 1;
        sum += table[i].rate;
        long long high = sum < topRoll ? sum : topRoll;
        if (low <= high && Configuration::SkillAllowed(location, table[i].skill)) return true;
    }
    return false;
}

const char* LocationName(Location location) {
    switch (location) {
        case Location::Kitchen: return "a kitchen floor";
        case Location::Elevator: return "the elevator";
        case Location::Restaurant: return "the restaurant counter";
    }
    // Reached only for a value that matches none of the cases.
    return "a station";
}

// ---- records ----

void ValidateGeneral(const Configuration::General& g) {
    SafeKey(g.dataName, "general.dataName");
    NotNegative(g.startCash, "general.startCash");
    NotNegative(g.startDiamond, "general.startDiamond");
    NotNegative(g.idleCashRate, "general.idleCashRate");
    NotNegative(g.minOfflineTime, "general.minOfflineTime");
    NotNegative(g.maxOfflineTime, "general.maxOfflineTime");   // 0: an absence pays nothing, no panel
    NotNegative(g.baseInstantCoin, "general.baseInstantCoin");
    NotNegative(g.instantCoinTime, "general.instantCoinTime");
}

void ValidateBoost(const Configuration::Boost& b) {
    NotNegative(b.boostIncomeDuration, "boost.boostIncomeDuration");
    // Multipliers start at 1, which leaves the income unchanged; 0 would wipe it out.
    AtLeast(b.boostIncomeEffective, 1, "boost.boostIncomeEffective");
    AtLeast(b.boostIncomeMaxDuration, 1, "boost.boostIncomeMaxDuration");
    AtLeast(b.onlineBoostEffective, 1, "boost.onlineBoostEffective");
    AtLeast(b.offlineBoostEffective, 1, "boost.offlineBoostEffective");
}

void ValidateKitchen(const Configuration::Kitchen& k) {
    Between(k.maxLevel, 1, Configuration::levelBound, "kitchen.maxLevel");
    Between(k.maxFloor, 1, Configuration::floorBound, "kitchen.maxFloor");
    // BarrierCount divides by this step, so it must be at least 1 before the barrier table is
    // checked.
    Between(k.barrierStep, 1, Configuration::floorBound, "kitchen.barrierStep");
    AtLeast(k.baseUnlockPrice, 1, "kitchen.baseUnlockPrice");
    NotNegative(k.baseManagerPrice, "kitchen.baseManagerPrice");
    NotNegative(k.minSuperCashUnlock, "kitchen.minSuperCashUnlock");
    NotNegative(k.maxSuperCashUnlock, "kitchen.maxSuperCashUnlock");
    Positive(k.baseCookingTime, "kitchen.baseCookingTime");
    Positive(k.baseWalkingSpeed, "kitchen.baseWalkingSpeed");
    Positive(k.hireManagerFactor, "kitchen.hireManagerFactor");
    Positive(k.unlockPriceFactor, "kitchen.unlockPriceFactor");
    Growth(k.upgradePriceFactor, "kitchen.upgradePriceFactor");
    AboveMinusHundred(k.upgradeBonusFactor, "kitchen.upgradeBonusFactor");
    Positive(k.unlockBarrierFactor, "kitchen.unlockBarrierFactor");
    Positive(k.transporterCapacityFactor, "kitchen.transporterCapacityFactor");
    // This general limit comes first; the product below is tighter. With 10000 chefs over 1000
    // floors, a floor may have 10, so the list may hold 9 levels. The product uses floorBound and
    // not maxFloor, because a save may hold more floors than the current tuning allows.
    Workers(k.bonusTransporterLevel, "kitchen.bonusTransporterLevel");
    // Every floor a save may hold gets its chefs: their product stays within what plays.
    Require((k.bonusTransporterLevel.size() + 1) * static_cast<std::size_t>(Configuration::floorBound) <=
                static_cast<std::size_t>(Configuration::chefBound),
            "kitchen.bonusTransporterLevel",
            "may list at most " + std::to_string(Configuration::chefBound / Configuration::floorBound - 1) +
                " levels (chefs of " + std::to_string(Configuration::floorBound) + " floors)");
    BonusTable(k.bonus, "kitchen.bonus");
}

void ValidateElevator(const Configuration::Elevator& e) {
    Between(e.maxLevel, 1, Configuration::levelBound, "elevator.maxLevel");
    NotNegative(e.baseManagerPrice, "elevator.baseManagerPrice");
    AtLeast(e.baseUpgradePrice, 1, "elevator.baseUpgradePrice");
    // Here the percent is added to 100, so -50 still leaves half the base load; the restaurant's
    // loadFactor is taken directly as p / 100 and therefore has to be positive.
    AboveMinusHundred(e.loadFactor, "elevator.loadFactor");
    Positive(e.baseLoadingTime, "elevator.baseLoadingTime");
    Positive(e.baseMovementSpeed, "elevator.baseMovementSpeed");
    Positive(e.hireManagerFactor, "elevator.hireManagerFactor");
    Growth(e.upgradePriceFactor, "elevator.upgradePriceFactor");
    // Added per level, so a negative percent would stop the cabin at some level.
    NotNegative(e.movementSpeedFactor, "elevator.movementSpeedFactor");
    AboveMinusHundred(e.upgradeLoadBonusFactor, "elevator.upgradeLoadBonusFactor");
    BonusTable(e.bonus, "elevator.bonus");
}

void ValidateRestaurant(const Configuration::Restaurant& r) {
    Between(r.maxLevel, 1, Configuration::levelBound, "restaurant.maxLevel");
    NotNegative(r.baseManagerPrice, "restaurant.baseManagerPrice");
    AtLeast(r.baseUpgradePrice, 1, "restaurant.baseUpgradePrice");
    Positive(r.baseLoadingTime, "restaurant.baseLoadingTime");
    Positive(r.baseWalkingSpeed, "restaurant.baseWalkingSpeed");
    // A waiter's load is p / 100 of the base price: no load without a positive percent.
    Positive(r.loadFactor, "restaurant.loadFactor");
    Positive(r.hireManagerFactor, "restaurant.hireManagerFactor");
    Growth(r.upgradePriceFactor, "restaurant.upgradePriceFactor");
    AboveMinusHundred(r.upgradeLoadBonusFactor, "restaurant.upgradeLoadBonusFactor");
    // There is a single counter, so the per-station limit is enough and no product over floors is
    // needed as for the chefs.
    Workers(r.bonusWaiterLevel, "restaurant.bonusWaiterLevel");
    BonusTable(r.bonus, "restaurant.bonus");
}

void ValidateFreeCash(const Configuration::FreeCash& f) {
    NotNegative(f.diamondBonus, "freeCash.diamondBonus");
    NotNegative(f.watchAdLimited, "freeCash.watchAdLimited");
    NotNegative(f.cooldownPerAds, "freeCash.cooldownPerAds");
}

void ValidateBarriers(const Configuration& c) {
    // Relies on the kitchen section having passed. With maxFloor 20 and barrierStep 5, three
    // entries are needed. Extra entries are accepted, but the loop holds them to the same rules.
    int needed = c.BarrierCount();
    Require(c.barrier.size() >= static_cast<std::size_t>(needed), "barrier",
            "needs " + std::to_string(needed) + " entries for the barriers below kitchen.maxFloor " +
                std::to_string(c.kitchen.maxFloor) + ", has " + std::to_string(c.barrier.size()));
    for (std::size_t i = 0; i < c.barrier.size(); ++i) {
        Field entry = JsonIO::Index("barrier", i);
        AtLeast(c.barrier[i].unlockDuration, 1, entry + ".unlockDuration");
        NotNegative(c.barrier[i].diamondToUnlock, entry + ".diamondToUnlock");
        NotNegative(c.barrier[i].reduceProcessTime, entry + ".reduceProcessTime");
    }
}

// The order matters: Drawable compares skills and sums weights, so both are checked first. An
// empty table gets through those two checks and is refused by the draw check for the kitchen.
void ValidateSkillRates(const std::vector<Configuration::SkillRate>& table) {
    for (std::size_t i = 0; i < table.size(); ++i)
        Require(ValidSkill(table[i].skill), JsonIO::Index("skillRate", i) + ".skill", "must be a skill from 0 to 5");
    Weights(table, 0, "skillRate");
    for (Location location : {Location::Kitchen, Location::Elevator, Location::Restaurant})
        Require(Drawable(table, location), "skillRate",
                std::string("no skill allowed for ") + LocationName(location) +
                    " can be drawn; give one of them a weight");
}

void ValidateExperienceRates(const std::vector<Configuration::ExperienceRate>& table) {
    Require(!table.empty(), "experienceRate", "must not be empty");
    for (std::size_t i = 0; i < table.size(); ++i) {
        Field entry = JsonIO::Index("experienceRate", i);
        Require(ValidExperience(table[i].experience), entry + ".experience", "must be a grade from 0 to 3");
        UnitColor(table[i].textColor, entry + ".textColor");
        UnitColor(table[i].borderColor, entry + ".borderColor");
        // Each grade is compared with entry 0 only, not with its neighbour: grades 0, 2, 1 pass,
        // while 0, 2, 0 fails at entry 2. Entry 0 must stay the single lowest grade, since hires
        // that skip the lowest grade simply leave that entry out.
        if (i > 0)
            Require(table[i].experience > table[0].experience, entry + ".experience",
                    "must be above the grade of entry 0, the lowest grade");
    }
    // The special hire leaves entry 0 out and needs a grade to draw from the rest.
    Require(table.size() >= 2, "experienceRate", "needs a grade above entry 0 for hires that skip the lowest grade");
    Weights(table, 0, "experienceRate");
}

void ValidateSkillEffective(const std::vector<Configuration::SkillEffective>& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& e = table[i];
        Field entry = JsonIO::Index("skillEffective", i);
        Require(ValidSkill(e.skill), entry + ".skill", "must be a skill from 0 to 5");
        Require(ValidExperience(e.experience), entry + ".experience", "must be a grade from 0 to 3");
        if (e.skill == ManagerSkill::UpgradeCost) {
            // A percent off the price: 100 or more would make upgrades free or pay the player.
            Require(e.effective >= 0 && e.effective < 100, entry + ".effective",
                    "must be a percent from 0 to 99 for UpgradeCost");
        } else {
            // For the other skills the value is a factor, not a percent, so 1 is the lowest that
            // does not slow the station or shrink its load.
            AtLeast(e.effective, 1, entry + ".effective");
        }
        NotNegative(e.cooldown, entry + ".cooldown");
        NotNegative(e.remaining, entry + ".remaining");
    }
}

// Splits "field: problem" back into the problem, so the file name can go in front.
std::string ProblemOf(const JsonIO::Error& error) {
    // For the field "kitchen.maxLevel", the text "kitchen.maxLevel: must be at least 1" gives
    // "must be at least 1". A text that does not start with its field, or an error without one, is
    // returned whole.
    std::string text = error.what();
    std::string prefix = error.field + ": ";
    if (error.field.empty() || text.rfind(prefix, 0) != 0) return text;
    return text.substr(prefix.size());
}

}  // namespace

// The base class receives "file: field" as its field so that the message starts with the file
// name.
Configuration::Error::Error(const std::string& file, const std::string& field, const std::string& problem)
    : JsonIO::Error(field.empty() ? file : file + ": " + field, problem), file(file) {
    // Puts the bare field back, so a handler reads "kitchen.maxLevel" and not the name with the
    // file in front. The parameter hides the member, hence `this->`.
    this->field = field;
}

// ---- loading ----

Configuration Configuration::Load(const std::string& path) {
    std::string text;
    try {
        text = DataFile::Read(path);
    } catch (const JsonIO::Error& error) {
        // No field applies when the read itself fails, so the message names just the file.
        throw Error(path, "", ProblemOf(error));
    }
    // Stays outside the try block: errors from here already carry the path.
    return FromText(text, path);
}

Configuration Configuration::FromText(const std::string& text, const std::string& source) {
    try {
        Configuration configuration = JsonIO::FromText<Configuration>(text);
        configuration.Validate();
        return configuration;
    } catch (const Error&) {
        // Must come before the base class handler. Such an error already names its source, and
        // since its text no longer starts with its bare field, ProblemOf would return it whole and
        // the name would appear twice.
        throw;
    } catch (const JsonIO::Error& error) {
        throw Error(source, error.field, ProblemOf(error));
    }
}

void Configuration::Validate() const {
    ValidateGeneral(general);
    ValidateBoost(boost);
    ValidateKitchen(kitchen);
    ValidateElevator(elevator);
    ValidateRestaurant(restaurant);
    ValidateFreeCash(freeCash);
    // Takes the whole configuration because the number of entries needed comes from the kitchen
    // section, which has to be validated earlier.
    ValidateBarriers(*this);
    ValidateSkillRates(skillRate);
    ValidateExperienceRates(experienceRate);
    ValidateSkillEffective(skillEffective);
}

// ---- rules shared with the formulas ----

bool Configuration::SkillAllowed(Location location, ManagerSkill skill) {
    // UpgradeCost suits every station; the rest depends on the work done there. Changing a case
    // also changes which skill tables pass validation, since Drawable asks this function.
    switch (location) {
        case Location::Kitchen:
            return skill == ManagerSkill::UpgradeCost || skill == ManagerSkill::WalkingSpeed ||
                   skill == ManagerSkill::CookingSpeed;
        case Location::Elevator:
            return skill == ManagerSkill::UpgradeCost || skill == ManagerSkill::LoadingSpeed ||
                   skill == ManagerSkill::MovementSpeed || skill == ManagerSkill::LoadExpansion;
        case Location::Restaurant:
            return skill == ManagerSkill::UpgradeCost || skill == ManagerSkill::WalkingSpeed ||
                   skill == ManagerSkill::LoadingSpeed || skill == ManagerSkill::LoadExpansion;
    }
    return false;
}

int Configuration::BarrierCount() const {
    // A default-constructed or unchecked configuration holds zeros here, and without this guard
    // the division would be by zero.
    if (kitchen.maxFloor < 1 || kitchen.barrierStep < 1) return 0;
    // The last floor has no barrier beneath it, hence the minus 1: 20 floors with a step of 5 give
    // 19 / 5 = 3 barriers, at 5, 10 and 15, and a 21st floor adds the one at 20.
    return (kitchen.maxFloor - 1) / kitchen.barrierStep;
}
