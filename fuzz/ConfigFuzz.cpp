// Any text as the tuning file: either it is refused with one message naming the file, or it
// passes every rule and then every formula of the economy runs on it without a fault.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Database.h"
#include "Assets/Scripts/GameProcess.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace {

// The setup silences the log, so the sink is reset before the reason is written. The abort then
// makes libFuzzer keep the input.
void Check(bool ok, const char* what) {
    if (ok) return;
    Log::SetSink(nullptr);
    Log::Error(std::string("ConfigFuzz: ") + what);
    std::abort();
}

// Every formula over the first floors and levels; the answers only have to exist.
void PlayFormulas(Configuration& config) {
    GameProcess process;
    // The process only borrows the tuning, so the caller's config has to stay alive through all
    // the calls below.
    process.configuration = &config;
    const Location places[] = {Location::Kitchen, Location::Elevator, Location::Restaurant};
    // Bounds the work per input: a maxFloor of 1000 is cut to 60, and zero or less runs no floor
    // at all.
    int floors = std::min(config.kitchen.maxFloor, 60);
    for (int floor = 0; floor < floors; ++floor) {
        double price = process.GetFloorPrice(floor);
        process.GetFloorPrice(floor, 0.0);
        process.GetFloorPrice(floor, price / 7);
        process.GetKitchenProperties(2.5f, floor, 1, 1.0f);
        process.GetUpgradePrice(1, 10, 0, Location::Kitchen, floor);
        process.GetMaxUpgradeLevel(price * 100, 10, 1, Location::Kitchen, floor);
    }
    for (Location place : places) {
        int top = process.GetMaxLevel(place);
        // Picks both ends and the middle: top 100 gives 1, 2, 51, 99 and 100. A top of 1 gives 1,
        // 2, 1, 0 and 1, where the 0 is skipped below.
        for (int level : {1, 2, top / 2 + 1, top - 1, top}) {
            if (level < 1) continue;
            process.GetUpgradePrice(level, 1, 0, place, 0);
            // At level == top the difference is 0, and max turns it into a request for one level.
            process.GetUpgradePrice(level, std::max(1, top - level), 50, place, 0);
            process.GetMaxUpgradeLevel(1e9, 0, level, place, 0);
            process.GetMaxUpgradeLevel(0, 0, level, place, 0);
            process.GetNextBonusAtLevel(level, place);
            process.GetLastBonusAtLevel(level, place);
            process.GetDiamondBonus(top, level, place);
        }
        process.GetElevatorProperties(10.0f, std::max(1, top));
        process.GetRestaurantProperties(3.0f, std::max(1, top));
        for (int hired = 0; hired < 20; ++hired) process.GetManagerPrice(hired, place);
        for (bool noJunior : {false, true}) {
            ManagerProfile profile = process.GetManagerProfile(place, 100, noJunior);
            Check(Configuration::SkillAllowed(place, profile.skill), "a drawn manager has a skill its station cannot use");
            process.GetManagerSkillDuration(profile.experience, profile.skill);
            process.GetManagerSkillCooldown(profile.experience, profile.skill);
            process.GetManagerSkillEffective(profile.experience, profile.skill);
            process.GetManagerAvatarSprite(profile.experience);
            process.GetManagerSkillSprite(profile.skill, true);
        }
    }
    process.GetInstantCash(0);
    process.GetInstantCash(1e6);
    // A new game from this tuning is a save the game can read.
    try {
        // The game read back is dropped; what counts is that writing and reading it raises no
        // JsonIO::Error.
        Database::FromText(JsonIO::ToText(Database(config)));
    } catch (const JsonIO::Error&) {
        Check(false, "a new game from an accepted tuning is not a readable save");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initialiser runs once per process, before the first input is read. A fixed clock
    // keeps the date from changing the outcome between runs of the same input.
    static bool quiet = [] {
        Clock::Set(Clock::Parse("06/01/2026 12:00:00").value());
        Log::SetSink([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    // The length is passed because the fuzzer's bytes have no terminator and may contain zero
    // bytes, which stay in the text.
    std::string text(reinterpret_cast<const char*>(data), size);
    Configuration config;
    try {
        config = Configuration::FromText(text, "config.json");
    } catch (const Configuration::Error& e) {
        // rfind with position 0 matches only at the start, so the message has to begin with the
        // file name, not merely contain it.
        Check(std::string(e.what()).rfind("config.json", 0) == 0, "a refused tuning file is not named in the message");
        return 0;
    } catch (const JsonIO::Error&) {
        // A JsonIO::Error caught here is a failure in itself: refusals have to arrive as
        // Configuration::Error. Check aborts, so the formulas never run on a config that was not
        // read.
        Check(false, "a refused tuning file gives an error without the file name");
    }
    PlayFormulas(config);
    return 0;
}
