// Managers as a player meets them in the game scene: hiring at a station's manager panel for
// cash or for a video, the roster's rows, assigning, unassigning and activating, selling at
// half or full price, the overview of every station, the first-hire tutorial step, and saves
// that do not add up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Assets/Scripts/BoostController.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/ManagerItem.h"
#include "Assets/Scripts/ManagerPopup.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/SellManagerPopup.h"
#include "Assets/Scripts/TransporterController.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/Numbers.h"
#include "platform/SoundMixer.h"
#include "tests/EconomyGame.h"
#include "tests/GrowthGame.h"

namespace {

using GrowthGame::FloorPath;
using GrowthGame::Shown;
using GrowthGame::Tap;

// Plays managers through the scene: a test describes a roster as Hired values, SaveOf turns them
// into a save, and the game started from it is driven by pressing controls found by path. Rows,
// ProfileOf and SlotControl read the panels back, so a row can be matched with the very
// ManagerProfile it stands for, while cash, boosts and sound cues are checked beside it. Pointers
// into the roster are kept across hires and sales, which relies on its entries staying in place;
// after a Restart they are looked up afresh.
const std::string window = "Canvas/Popups/ManagerPopup/Panel/Window";
// These strings are built in the order they stand, so window has to stay above the paths made from
// it, and overview above its list and its button.
const std::string current = window + "/Current";
const std::string waiting = window + "/Waiting/Content";
const std::string hire = window + "/Hire";
const std::string special = window + "/HireSpecial";
const std::string tutorial6 = window + "/Tutorial6";
const std::string closePanel = window + "/Close";
const std::string sellWindow = "Canvas/Popups/SellManagerPopup/Panel/Window";
const std::string overview = "Canvas/Popups/OverviewPopup/Panel/Window";
const std::string overviewList = overview + "/List/Content";
const std::string activateAll = overview + "/ActivateAll";
const std::string notice = "Canvas/Popups/Warning";

// A roster entry as the save holds it.
struct Hired {
    // Tests fill these fields by position in braces, so their order matters: a new field belongs
    // at the end. Left alone, they give a ready senior kitchen manager at work on floor 0.
    Location location = Location::Kitchen;
    ManagerSkill skill = ManagerSkill::WalkingSpeed;
    bool assign = true;
    // Counted from 0, while the panels count from 1: floor 2 here reads "Floor 3" there.
    int floor = 0;
    ManagerState state = ManagerState::Ready;
    // Seconds left of the running phase; 60 is a full boost and 300 a full cooldown in these
    // tests.
    int remaining = 0;
    double price = 100;
    Experience experience = Experience::Senior;

    std::string Json() const {
        // A running phase began just now, at the moment the game starts.
        std::string since = state == ManagerState::Ready ? "" : Clock::ToText(GameFixture::StartMoment());
        return R"({"assign": )" + std::string(assign ? "true" : "false") + R"(, "price": )" + Numbers::ToText(price) +
               R"(, "kitchenFloor": )" + std::to_string(floor) + R"(, "remainingTime": )" + std::to_string(remaining) +
               R"(, "lastActive": ")" + since + R"(", "location": )" + std::to_string(static_cast<int>(location)) +
               R"(, "skill": )" + std::to_string(static_cast<int>(skill)) + R"(, "state": )" +
               std::to_string(static_cast<int>(state)) + R"(, "experience": )" +
               std::to_string(static_cast<int>(experience)) + "}";
    }
};

// With these two in the save, one kitchen manager is enough to staff the whole line, and idle
// income rises above zero.
const Hired liftman{Location::Elevator, ManagerSkill::LoadingSpeed};
const Hired headWaiter{Location::Restaurant, ManagerSkill::LoadingSpeed};

// The tests compare idle income with zero or with its own text on the top bar, so the rate can
// change without new expected numbers.
Configuration Tuning() {
    Configuration config = ProductionConfig::Small();
    config.general.idleCashRate = 100;
    return config;
}

// Managers keep the order of `roster` in the save, and tests pick them out by that position. By
// default the six tutorial steps are done; with step 6 still open the special hire would be hidden
// behind the hint. No recruitment count is written, so saved managers do not raise the price of
// the first hire.
std::string SaveOf(const Configuration& config, int floors, const std::vector<Hired>& roster, double cash,
                   const std::string& tutorial = "[1, 2, 3, 4, 5, 6]") {
    std::string list;
    for (const Hired& h : roster) list += (list.empty() ? "" : ", ") + h.Json();
    return ProductionConfig::Save(
        config, R"({"dateTime": "", "kitchen": )" + GrowthGame::Floors(floors) + R"(, "profile": [)" + list + "]}", cash,
        tutorial);
}

// The paths of the rows shown in a list, top first.
std::vector<std::string> Rows(const GameFixture& game, const std::string& list) {
    // A missing list gives no rows, the same as an empty one, so a test that expects rows should
    // check their number before it takes one by index. Paths are made from names, so rows of one
    // list need different names to be told apart.
    std::vector<std::string> rows;
    GameObject* content = game.Find(list);
    for (int i = 0; content && i < content->childCount(); ++i)
        if (content->GetChild(i)->activeSelf()) rows.push_back(list + "/" + content->GetChild(i)->name);
    return rows;
}

// Returns the row's own pointer, not a copy, so a comparison tells two managers with equal values
// apart. Null means there is no such row, or no ManagerItem on it.
ManagerProfile* ProfileOf(const GameFixture& game, const std::string& row) {
    auto* item = game.Get<ManagerItem>(row);
    return item ? item->profile : nullptr;
}

// The station's manager control: the empty slot or the figure, whichever shows.
std::string SlotControl(const GameFixture& game, const std::string& station) {
    // An unstaffed station shows Empty and a staffed one shows Manager; both open the panel, so
    // the Open helpers below work in either case.
    std::string empty = station + "/ManagerSlot/Empty";
    return Shown(game, empty) ? empty : station + "/ManagerSlot/Manager";
}
void OpenFloor(GameFixture& game, int floor) { Tap(game, SlotControl(game, FloorPath(floor))); }
void OpenElevator(GameFixture& game) { Tap(game, SlotControl(game, GrowthGame::elevatorPath)); }
void OpenRestaurant(GameFixture& game) { Tap(game, SlotControl(game, GrowthGame::restaurantPath)); }

// Goes through the game manager on each call, so it also gives the right slot after a Restart. The
// floor must be unlocked, as the index is not checked.
ManagerController& FloorSlot(int floor) { return *GameManager::Instance()->kitchenController[floor]->managerController; }

// Upgrade cost is a reduction (20 while boosting) and the others are multipliers (2 while
// boosting, 1 at rest), so the expected number depends on the skill.
float Factor(const BoostController& boost, ManagerSkill skill) {
    switch (skill) {
        case ManagerSkill::UpgradeCost: return static_cast<float>(boost.upgradeCostReduced);
        case ManagerSkill::WalkingSpeed: return boost.walkingSpeedBoost;
        case ManagerSkill::CookingSpeed: return boost.cookingSpeedBoost;
        case ManagerSkill::LoadingSpeed: return boost.loadingSpeedBoost;
        case ManagerSkill::MovementSpeed: return boost.movementSpeedBoost;
        case ManagerSkill::LoadExpansion: return boost.loadExpansionBoost;
    }
    // Reached just for a value outside the enum. With no default case, a compiler can warn when a
    // new skill is left out above.
    return 0;
}

// Counts from the start of the recording, so a test about one press takes the count before it and
// compares the difference.
int Played(const GameFixture& game, const std::string& clip) {
    const auto& played = game.backend.sound.played;
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
}

std::string Sprite(const GameFixture& game, const std::string& path) {
    auto* image = game.Get<Image>(path);
    // A path without an image gives a text that no sprite has, so the check fails with a readable
    // message instead of a null pointer.
    return image ? image->sprite : "<missing>";
}

}  // namespace

// ---- hiring ----

TEST(ManagerHire, CashHiresCostMoreEachTimeAndOnlyTheFirstTakesTheStation) {
    Configuration config = Tuning();
    // 300 cash pays for the first two hires, 100 and 150, and leaves 50, too little for the third
    // at 225.
    GameFixture game(SaveOf(config, 1, {liftman, headWaiter}, 300), &config);
    game.Start();
    Restaurant& place = game.database().current();
    KitchenController& floor = *GameManager::Instance()->kitchenController[0];

    OpenFloor(game, 0);
    ASSERT_TRUE(Shown(game, window));
    EXPECT_EQ(game.Text(hire + "/Price"), "100");
    EXPECT_EQ(Sprite(game, hire), "button_green");
    EXPECT_TRUE(Rows(game, current).empty());

    // The first hire takes the empty station at once, and its chefs go to work.
    game.Press(hire);
    EXPECT_EQ(game.database().cash, 200);
    ASSERT_EQ(place.profile.size(), 3u);
    // Still compared after two more hires, so adding to the roster must not move the entries
    // already in it.
    ManagerProfile* first = &place.profile.back();
    EXPECT_TRUE(first->assign);
    EXPECT_EQ(first->price, 100);
    EXPECT_EQ(first->location, Location::Kitchen);
    EXPECT_EQ(FloorSlot(0).managerProfile, first);
    EXPECT_EQ(Rows(game, current).size(), 1u);
    EXPECT_EQ(ProfileOf(game, Rows(game, current)[0]), first);
    EXPECT_TRUE(std::any_of(floor.transporterController.begin(), floor.transporterController.end(),
                            [](const TransporterController* chef) { return !chef->isIdle; }));
    // The whole line has managers now: the idle income is worked out again.
    EXPECT_GT(place.idleCash, 0);
    EXPECT_EQ(game.Text("Canvas/SafeArea/TopBar/IdleCash"), GameUtilities::Currencies::Convert(place.idleCash) + "/s");
    // Each kitchen hire raises the price by half: 100, 150, 225.
    EXPECT_EQ(game.Text(hire + "/Price"), "150");

    // The second waits in the roster; the station keeps its manager.
    game.Press(hire);
    EXPECT_EQ(game.database().cash, 50);
    ManagerProfile* second = &place.profile.back();
    EXPECT_FALSE(second->assign);
    EXPECT_EQ(FloorSlot(0).managerProfile, first);
    ASSERT_EQ(Rows(game, waiting).size(), 1u);
    EXPECT_EQ(ProfileOf(game, Rows(game, waiting)[0]), second);
    // The elevator's and the restaurant's managers from the save are not counted.
    EXPECT_EQ(place.kitchenRecruitment, 2);
    EXPECT_EQ(game.Text(hire + "/Price"), "225");
    EXPECT_EQ(Sprite(game, hire), "button_grey");

    // Too little cash: nothing happens.
    game.Press(hire);
    EXPECT_EQ(game.database().cash, 50);
    EXPECT_EQ(place.profile.size(), 4u);
    EXPECT_EQ(place.kitchenRecruitment, 2);

    // The panel follows the cash while it is open.
    GameManager::Instance()->SetCash(175);
    // SetCash adds to what is there: 50 + 175 = 225, exactly the price, which is enough to turn
    // the button green and leaves 0 after the hire.
    EXPECT_EQ(Sprite(game, hire), "button_green");
    game.Press(hire);
    EXPECT_EQ(game.database().cash, 0);
    ASSERT_EQ(Rows(game, waiting).size(), 2u);
    EXPECT_EQ(ProfileOf(game, Rows(game, waiting)[0]), &place.profile.back()) << "the newest is on top";
    // One cue for each hire that went through; the refused press made none.
    EXPECT_EQ(Played(game, "Paper"), 3);
}

TEST(ManagerHire, ASpecialHireIsGrantedAsTheVideoStartsCostsNothingAndSellsForNothing) {
    Configuration config = EconomyGame::Tuning();
    EconomyGame g(SaveOf(config, 1, {}, 1000), EconomyGame::QuickAds(), config);
    GameFixture& game = *g.game;
    Restaurant& place = game.database().current();
    int earned = 0;
    // Counts rewards beside the game's own handling, to show further down that the reward really
    // arrived.
    g.ads().OnUserEarnedRewardEvent += [&] { ++earned; };

    // No video yet: the notice, nothing else.
    OpenFloor(game, 0);
    // Pressed right after the start, before a video has had time to load.
    game.Press(special);
    EXPECT_TRUE(Shown(game, notice));
    EXPECT_EQ(game.Text(notice + "/Text"), "No available video at the moment.");
    EXPECT_TRUE(place.profile.empty());
    game.RunSeconds(3);

    g.WaitForVideo();
    game.Press(special);
    ASSERT_NE(game.Find(ScenePaths::houseAd), nullptr) << "the video plays";
    ASSERT_EQ(place.profile.size(), 1u);
    const ManagerProfile& hired = place.profile.front();
    EXPECT_NE(hired.experience, Experience::Junior);
    EXPECT_EQ(hired.price, 0);
    EXPECT_TRUE(hired.assign);
    EXPECT_EQ(game.database().cash, 1000);
    // The free hire counts like a paid one, which is why the cash price moves from 100 to 150.
    EXPECT_EQ(place.kitchenRecruitment, 1);
    EXPECT_EQ(game.Text(hire + "/Price"), "150") << "a special hire raises the next cash price";

    // Watching to the end grants nothing more.
    game.RunUntil([&] { return game.Find(ScenePaths::houseAd) == nullptr; }, 10);
    // One reward did arrive, so the unchanged roster and cash below mean it was ignored, not that
    // it was still on its way.
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(place.profile.size(), 1u);
    EXPECT_EQ(game.database().cash, 1000);

    // The hire took the empty station by itself, and the Sell control used here sits on waiting
    // rows, so the manager has to leave the station first.
    game.Press(Rows(game, current)[0] + "/Assigned/Unassign");
    game.Press(Rows(game, waiting)[0] + "/Waiting/Sell");
    EXPECT_EQ(game.Text(sellWindow + "/Price/Amount"), "0");
    game.Press(sellWindow + "/SellHalf");
    EXPECT_TRUE(place.profile.empty());
    EXPECT_EQ(game.database().cash, 1000);
    EXPECT_EQ(game.Text(notice + "/Text"), "Manager sold for <color=#FBFF00FF>0</color> coin");
}

TEST(ManagerHire, TheFirstPressOfTheHireControlCompletesTheTutorialStepEvenWithoutCash) {
    Configuration config = Tuning();
    // Steps 5 and 6 are still open and there is no cash, so the press can complete a step but
    // cannot buy anything.
    GameFixture game(SaveOf(config, 1, {}, 0, "[1, 2, 3, 4]"), &config);
    game.Start();
    EXPECT_FALSE(GameManager::IsDoneTutorial(5));

    // Opening a kitchen's managers completes step 5 and points at the hire control.
    OpenFloor(game, 0);
    EXPECT_TRUE(GameManager::IsDoneTutorial(5));
    EXPECT_TRUE(Shown(game, tutorial6));
    // The hint and the special hire exclude each other here: the special control stays hidden
    // until step 6 is done.
    EXPECT_FALSE(Shown(game, special));
    // The hint belongs to the kitchens only.
    game.Press(closePanel);
    OpenElevator(game);
    EXPECT_FALSE(Shown(game, tutorial6));
    game.Press(closePanel);
    OpenFloor(game, 0);
    EXPECT_TRUE(Shown(game, tutorial6));

    game.Press(hire);
    EXPECT_TRUE(game.database().current().profile.empty()) << "nothing was bought";
    EXPECT_TRUE(GameManager::IsDoneTutorial(6));
    EXPECT_FALSE(Shown(game, tutorial6));
    EXPECT_TRUE(Shown(game, special));
    // A second press must not record step 6 again; the count below would then be 2.
    game.Press(hire);
    const auto& done = game.database().tutorialCompleted;
    EXPECT_EQ(std::count(done.begin(), done.end(), 6), 1);

    // Step 6 has to come back from the save, or the hint would return and hide the special hire
    // again.
    game.Restart();
    OpenFloor(game, 0);
    EXPECT_TRUE(Shown(game, special));
    EXPECT_FALSE(Shown(game, tutorial6));
}

// ---- assigning ----

TEST(ManagerRoster, AssigningSwapsManagersUnassigningEmptiesTheStationAndAKitchenManagerMovesFloors) {
    Configuration config = Tuning();
    Hired boosting{Location::Kitchen, ManagerSkill::WalkingSpeed, true, 0, ManagerState::Boosting, 60};
    // Its saved floor, index 2, does not exist in this restaurant of two floors. That does no harm
    // while it waits: it is listed anyway and takes the number of the floor it is assigned to.
    Hired fromFloor3{Location::Kitchen, ManagerSkill::CookingSpeed, false, 2};
    GameFixture game(SaveOf(config, 2, {liftman, headWaiter, boosting, fromFloor3}, 0), &config);
    game.Start();
    Restaurant& place = game.database().current();
    // The third entry, after the elevator's and the restaurant's managers.
    ManagerProfile* a = &*std::next(place.profile.begin(), 2);
    ManagerProfile* b = &place.profile.back();
    BoostController& boost = *GameManager::Instance()->kitchenController[0]->boostController;
    // The saved boost is already in force after the start, without any press.
    EXPECT_EQ(boost.walkingSpeedBoost, 2);

    OpenFloor(game, 0);
    ASSERT_EQ(Rows(game, current).size(), 1u);
    EXPECT_EQ(ProfileOf(game, Rows(game, current)[0]), a);
    ASSERT_EQ(Rows(game, waiting).size(), 1u);
    EXPECT_EQ(ProfileOf(game, Rows(game, waiting)[0]), b);

    // Assigning over the station's manager swaps them; the boost it was running ends.
    game.Press(Rows(game, waiting)[0] + "/Waiting/Assign");
    EXPECT_EQ(FloorSlot(0).managerProfile, b);
    EXPECT_TRUE(b->assign);
    EXPECT_EQ(b->kitchenFloor, 0);
    EXPECT_FALSE(a->assign);
    EXPECT_EQ(a->state, ManagerState::Cooldown);
    // The rest of the 60-second boost is lost, and the full cooldown of 300 starts at once.
    // Without this, swapping would be a way to skip the cooldown.
    EXPECT_EQ(a->remainingTime, 300);
    EXPECT_EQ(boost.walkingSpeedBoost, 1);
    EXPECT_EQ(ProfileOf(game, Rows(game, current)[0]), b);
    ASSERT_EQ(Rows(game, waiting).size(), 1u);
    EXPECT_EQ(ProfileOf(game, Rows(game, waiting)[0]), a);
    EXPECT_GT(place.idleCash, 0);

    // Unassigning the only floor manager stops the idle income.
    game.Press(Rows(game, current)[0] + "/Assigned/Unassign");
    EXPECT_FALSE(FloorSlot(0).hasManager);
    EXPECT_EQ(FloorSlot(0).managerProfile, nullptr);
    EXPECT_TRUE(Rows(game, current).empty());
    ASSERT_EQ(Rows(game, waiting).size(), 2u);
    // The manager who left last goes on top, so the list is now b, then a; the assignment on the
    // second floor relies on this and takes row 1.
    EXPECT_EQ(ProfileOf(game, Rows(game, waiting)[0]), b);
    // The elevator and the restaurant still have managers, but with no kitchen staffed the line
    // earns nothing.
    EXPECT_EQ(place.idleCash, 0);
    EXPECT_EQ(game.Text("Canvas/SafeArea/TopBar/IdleCash"), "0/s");

    // Any floor's panel lists every waiting kitchen manager; the one cooling down keeps its
    // cooldown on its new floor.
    game.Press(closePanel);
    OpenFloor(game, 1);
    ASSERT_EQ(Rows(game, waiting).size(), 2u);
    game.Press(Rows(game, waiting)[1] + "/Waiting/Assign");
    EXPECT_EQ(FloorSlot(1).managerProfile, a);
    EXPECT_EQ(a->kitchenFloor, 1);
    EXPECT_EQ(a->state, ManagerState::Cooldown);
    // The floor's own Activate control shows just for a manager who is ready.
    EXPECT_FALSE(Shown(game, FloorPath(1) + "/ManagerSlot/Activate"));
    EXPECT_EQ(Rows(game, waiting).size(), 1u);
}

// ---- activating ----

TEST(ManagerPanels, EachPanelSaysWhichStationItIsForAndAnEmptyOverviewRowOpensItsStation) {
    Configuration config = Tuning();
    // Works on the second floor, so the first and third kitchens, the elevator and the restaurant
    // have rows without a manager.
    Hired cook{Location::Kitchen, ManagerSkill::CookingSpeed, true, 1};
    GameFixture game(SaveOf(config, 3, {cook}, 0), &config);
    game.Start();
    const std::string station = window + "/Header/Station/Text";

    Tap(game, "Canvas/SafeArea/BottomBar/Managers");
    std::vector<std::string> rows = Rows(game, overviewList);
    // Elevator and restaurant come first, then the three kitchens, so floor f is row 2 + f.
    ASSERT_EQ(rows.size(), 5u);
    for (int floor = 0; floor < 3; ++floor) {
        EXPECT_EQ(game.Text(rows[2 + floor] + "/Title"), "Kitchen Lv. 1") << "the title stays as it was";
        EXPECT_TRUE(Shown(game, rows[2 + floor] + "/Floor"));
        EXPECT_EQ(game.Text(rows[2 + floor] + "/Floor/Text"), std::to_string(floor + 1));
    }
    EXPECT_FALSE(Shown(game, rows[0] + "/Floor")) << "the elevator has no floor number";

    // "No manager" of the third kitchen: that floor's manager panel, in place of the overview.
    Tap(game, rows[4] + "/Empty");
    EXPECT_FALSE(Shown(game, overview));
    ASSERT_TRUE(Shown(game, window));
    EXPECT_EQ(game.Text(window + "/Header/Title"), "Managers");
    EXPECT_EQ(game.Text(station), "Floor 3");
    game.Press(closePanel);
    Tap(game, "Canvas/SafeArea/BottomBar/Managers");
    // The rows are read again, because those of the earlier showing went away with it.
    Tap(game, Rows(game, overviewList)[0] + "/Empty");
    EXPECT_EQ(game.Text(station), "Elevator");
    game.Press(closePanel);
    OpenRestaurant(game);
    EXPECT_EQ(game.Text(station), "Restaurant");
    game.Press(closePanel);

    // The kitchen's upgrade panel, opened from its floor.
    Tap(game, FloorPath(1) + "/LevelButton");
    // The upgrade panel writes "Lv.1" without a space and the overview writes "Lv. 1" with one, so
    // the two texts cannot share a constant.
    EXPECT_EQ(game.Text("Canvas/Popups/KitchenPopup/Panel/Window/Header/Title"), "Kitchen Lv.1");
    EXPECT_EQ(game.Text("Canvas/Popups/KitchenPopup/Panel/Window/Header/Station/Text"), "Floor 2");
}

TEST(ManagerActivation, ActivatingFiveAtOnceIsHeardOnceEachAndNeverClips) {
    // Each activation plays its own cue, so five start together; the mix keeps the pile-up
    // under full scale.
    Configuration config = Tuning();
    Hired cook{Location::Kitchen, ManagerSkill::CookingSpeed};
    std::vector<Hired> crew{liftman, headWaiter};
    // `cook` just lends its location and skill. Three kitchens and the two other stations make the
    // five cues.
    for (int floor = 0; floor < 3; ++floor) crew.push_back(Hired{cook.location, cook.skill, true, floor});
    GameFixture game(SaveOf(config, 3, crew, 0), &config);
    // Attached before the start, so the game's sounds are really mixed from the audio files and
    // have a level to measure.
    SoundMixer& mixer = game.backend.MixSound(CHEF_DATA_DIR "/audio");
    game.Start();
    Tap(game, "Canvas/SafeArea/BottomBar/Managers");
    ASSERT_TRUE(Shown(game, overview));
    // Lets the sounds of opening the panel fade before the peak is reset; otherwise they could
    // count towards the measured level.
    game.RunSeconds(1);
    mixer.ResetPeak();
    int boosts = Played(game, "Boost");
    game.Press(activateAll);
    game.RunSeconds(2);
    EXPECT_EQ(Played(game, "Boost"), boosts + 5);
    // Shows that the limiter had something to hold back. On a quieter mix the two checks below
    // would pass without proving anything.
    EXPECT_GT(mixer.peakBeforeLimiter(), 1.0f) << "five cues at once add up past full scale";
    EXPECT_LT(mixer.peak(), 1.0f);
    EXPECT_LE(mixer.peak(), SoundMixer::ceiling);
    std::printf("five activations at once: %.2f of full scale before the limiter, %.3f let out\n",
                mixer.peakBeforeLimiter(), mixer.peak());
}

TEST(ManagerActivation, FromThePanelAndForEveryReadyManagerFromTheOverview) {
    Configuration config = Tuning();
    // Not ready at the start, so of the three managers "activate all" may start just two.
    Hired coolingWaiter{Location::Restaurant, ManagerSkill::WalkingSpeed, true, 0, ManagerState::Cooldown, 300};
    Hired cook{Location::Kitchen, ManagerSkill::CookingSpeed};
    GameFixture game(SaveOf(config, 2, {liftman, coolingWaiter, cook}, 0), &config);
    game.Start();
    Restaurant& place = game.database().current();
    ManagerProfile& lift = place.profile.front();
    ManagerProfile& waiter = *std::next(place.profile.begin());
    ManagerProfile& chef = place.profile.back();
    GameManager& manager = *GameManager::Instance();

    Tap(game, "Canvas/SafeArea/BottomBar/Managers");
    ASSERT_TRUE(Shown(game, overview));
    std::vector<std::string> rows = Rows(game, overviewList);
    // Row names count kitchens from 1, unlike the floor index.
    ASSERT_EQ(rows, (std::vector<std::string>{overviewList + "/Elevator", overviewList + "/Restaurant",
                                              overviewList + "/Kitchen1", overviewList + "/Kitchen2"}));
    EXPECT_EQ(game.Text(rows[0] + "/Title"), "Elevator Lv. 1");
    EXPECT_EQ(game.Text(rows[2] + "/Title"), "Kitchen Lv. 1");
    EXPECT_EQ(game.Text(rows[2] + "/Staffed/Experience"), "Senior");
    EXPECT_EQ(game.Text(rows[2] + "/Staffed/Effect"), "x2 Cooking Speed");
    EXPECT_EQ(game.Text(rows[2] + "/Staffed/Duration"), "Duration: 1m");
    EXPECT_EQ(game.Text(rows[0] + "/Staffed/Performance"),
              GameUtilities::Currencies::Convert(manager.elevator->elevatorProperties.transportation) + "/s");
    EXPECT_FALSE(Shown(game, rows[3] + "/Staffed"));
    EXPECT_TRUE(Shown(game, rows[3] + "/Empty"));
    // The total takes in the second kitchen too, although nobody manages it.
    double kitchens = manager.kitchenController[0]->kitchenProperties.totalExtraction +
                      manager.kitchenController[1]->kitchenProperties.totalExtraction;
    EXPECT_EQ(game.Text(overview + "/Total/Amount"), GameUtilities::Currencies::Convert(kitchens) + "/s");
    EXPECT_EQ(Sprite(game, activateAll), "button_green");

    // Only the ready managers start; the one cooling down is left as it was.
    int boosts = Played(game, "Boost");
    game.Press(activateAll);
    EXPECT_EQ(lift.state, ManagerState::Boosting);
    EXPECT_EQ(chef.state, ManagerState::Boosting);
    EXPECT_EQ(waiter.state, ManagerState::Cooldown);
    EXPECT_EQ(waiter.remainingTime, 300);
    EXPECT_EQ(Played(game, "Boost"), boosts + 2);
    // The button is green while some manager is ready and grey once nobody is, even with one still
    // cooling down.
    EXPECT_EQ(Sprite(game, activateAll), "button_grey");
    EXPECT_EQ(Sprite(game, rows[2] + "/Staffed/Skill"), "skill_off");
    game.Press(activateAll);
    // No further cue: managers already boosting are not started again.
    EXPECT_EQ(Played(game, "Boost"), boosts + 2);
    EXPECT_EQ(lift.remainingTime, 60);
    game.Press(overview + "/Close");
    // The rows are checked a frame after closing, so the scene has had time to drop them.
    game.RunFrames(1);
    EXPECT_TRUE(Rows(game, overviewList).empty()) << "rows live for one showing";

    // Once its cooldown is over, the waiter's manager starts from its own panel.
    game.RunSeconds(301);
    ASSERT_EQ(waiter.state, ManagerState::Ready);
    OpenRestaurant(game);
    std::string row = Rows(game, current)[0];
    EXPECT_EQ(Sprite(game, row + "/Skill"), "skill_on");
    game.Press(row + "/Assigned/Activate");
    EXPECT_EQ(waiter.state, ManagerState::Boosting);
    EXPECT_EQ(manager.restaurant->boostController->walkingSpeedBoost, 2);
    EXPECT_EQ(Sprite(game, row + "/Skill"), "skill_off");
}

// ---- selling ----

TEST(ManagerPanels, ASkillReadsTheSameOnTheRosterTheSellPanelAndTheOverview) {
    // Once worded differently in each place ("planting speed" on the roster, the percent sign
    // missing on the sell panel).
    struct Case {
        ManagerSkill skill;
        // How the effect text has to begin: "-" for a reduction, "x" for a multiplier.
        std::string text;
    };
    for (const Case& c : {Case{ManagerSkill::UpgradeCost, "-"}, Case{ManagerSkill::CookingSpeed, "x"},
                          Case{ManagerSkill::WalkingSpeed, "x"}}) {
        SCOPED_TRACE(static_cast<int>(c.skill));
        Configuration config = Tuning();
        Hired onDuty{Location::Kitchen, c.skill};
        // Same skill but waiting, so one panel shows the text on a station row and on a waiting
        // row, and there is a row to sell from.
        Hired spare{Location::Kitchen, c.skill, false};
        GameFixture game(SaveOf(config, 1, {onDuty, spare}, 0), &config);
        game.Start();
        OpenFloor(game, 0);
        ASSERT_EQ(Rows(game, current).size(), 1u);
        // The station row's text is the yardstick; the waiting row, the sell panel and the
        // overview must match it letter for letter.
        std::string roster = game.Text(Rows(game, current)[0] + "/Effect");
        EXPECT_EQ(game.Text(Rows(game, waiting)[0] + "/Effect"), roster);
        game.Press(Rows(game, waiting)[0] + "/Waiting/Sell");
        EXPECT_EQ(game.Text(sellWindow + "/Effect"), roster);
        game.Press(sellWindow + "/Close");
        game.Press(closePanel);
        Tap(game, "Canvas/SafeArea/BottomBar/Managers");
        EXPECT_EQ(game.Text(overviewList + "/Kitchen1/Staffed/Effect"), roster);
        // rfind from position 0 can match just at the very start, so this asks whether the text
        // begins with c.text.
        EXPECT_EQ(roster.rfind(c.text, 0), 0u) << roster;
        EXPECT_EQ(roster.find("planting"), std::string::npos) << roster;
        if (c.skill == ManagerSkill::UpgradeCost) {
            EXPECT_NE(roster.find("% Upgrade Cost"), std::string::npos) << roster;
        }
    }
}

TEST(ManagerSale, HalfPriceAtOnceAndFullPriceForAVideoAreEachPaidOnce) {
    Configuration config = EconomyGame::Tuning();
    Hired spare{Location::Kitchen, ManagerSkill::WalkingSpeed, false};
    // An odd price, so that half of it, 500.5, has to be rounded.
    spare.price = 1001;
    EconomyGame g(SaveOf(config, 1, {spare, spare}, 0), EconomyGame::QuickAds(), config);
    GameFixture& game = *g.game;
    Restaurant& place = game.database().current();
    // Kept so that the test can call Sell directly once the window is closed and its buttons can
    // no longer be pressed.
    auto& sellPanel = *game.Get<SellManagerPopup>("Canvas/Popups/SellManagerPopup");

    OpenFloor(game, 0);
    ASSERT_EQ(Rows(game, waiting).size(), 2u);
    game.Press(Rows(game, waiting)[0] + "/Waiting/Sell");
    ASSERT_TRUE(Shown(game, sellWindow));
    // The panel shortens 1001 to "1K", but the sale is worked out from the exact price.
    EXPECT_EQ(game.Text(sellWindow + "/Price/Amount"), "1K");
    EXPECT_EQ(game.Text(sellWindow + "/Experience"), "Senior");
    EXPECT_EQ(game.Text(sellWindow + "/Effect"), "x2 Walking Speed");
    game.Press(sellWindow + "/SellHalf");
    EXPECT_EQ(game.database().cash, 500) << "500.5 rounds to the even neighbour";
    EXPECT_EQ(place.profile.size(), 1u);
    EXPECT_FALSE(Shown(game, sellWindow));
    EXPECT_EQ(Rows(game, waiting).size(), 1u);
    EXPECT_EQ(game.Text(notice + "/Text"), "Manager sold for <color=#FBFF00FF>500</color> coin");
    sellPanel.Sell(false);  // a second tap reaches a panel with no sale pending
    EXPECT_EQ(game.database().cash, 500);

    // Full price: the panel waits for the video's reward.
    g.WaitForVideo();
    game.Press(Rows(game, waiting)[0] + "/Waiting/Sell");
    game.Press(sellWindow + "/SellFull");
    ASSERT_NE(game.Find(ScenePaths::houseAd), nullptr);
    // While the video plays the sale is pending: the window stays open and the manager stays in
    // the roster.
    EXPECT_TRUE(Shown(game, sellWindow));
    EXPECT_EQ(place.profile.size(), 1u);
    game.RunUntil([&] { return game.Find(ScenePaths::houseAd) == nullptr; }, 10);
    // 500 from the first sale and the full 1001 from this one.
    EXPECT_EQ(game.database().cash, 1501);
    EXPECT_TRUE(place.profile.empty());
    EXPECT_FALSE(Shown(game, sellWindow));
    EXPECT_TRUE(Rows(game, waiting).empty());
    g.ads().HandleUserEarnedReward();  // a late reward for the same sale
    EXPECT_EQ(game.database().cash, 1501);
}

// ---- restarting and saves that do not add up ----

TEST(ManagerRoster, ARestartBringsBackEveryAssignmentAndRunningSkill) {
    Configuration config = Tuning();
    // 1000 cash covers both hires, 100 and 150. The first takes floor 0 by itself and the second
    // waits until it is assigned to floor 1.
    GameFixture game(SaveOf(config, 2, {}, 1000), &config);
    game.Start();
    OpenFloor(game, 0);
    game.Press(hire);
    game.Press(hire);
    game.Press(closePanel);
    OpenFloor(game, 1);
    game.Press(Rows(game, waiting)[0] + "/Waiting/Assign");
    game.Press(closePanel);
    Tap(game, FloorPath(0) + "/ManagerSlot/Activate");
    // Copied by value, since the restart builds the roster anew and these are compared with it
    // afterwards.
    ManagerProfile first = *FloorSlot(0).managerProfile;
    ManagerProfile second = *FloorSlot(1).managerProfile;
    game.RunSeconds(10);

    game.Restart(20);
    const Restaurant& place = game.database().current();
    ASSERT_EQ(place.profile.size(), 2u);
    EXPECT_EQ(place.kitchenRecruitment, 2);
    ManagerProfile* again = FloorSlot(0).managerProfile;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->skill, first.skill);
    EXPECT_EQ(again->experience, first.experience);
    EXPECT_EQ(again->state, ManagerState::Boosting);
    // Time away counts too: 60 less the 10 seconds played and the 20 spent closed leaves 30.
    EXPECT_EQ(again->remainingTime, 30);
    // The test does not choose the hired skill, so the expected factor follows it: 20 for upgrade
    // cost, 2 for the rest.
    EXPECT_EQ(Factor(*GameManager::Instance()->kitchenController[0]->boostController, first.skill),
              first.skill == ManagerSkill::UpgradeCost ? 20 : 2);
    ASSERT_NE(FloorSlot(1).managerProfile, nullptr);
    EXPECT_EQ(FloorSlot(1).managerProfile->kitchenFloor, 1);
    EXPECT_EQ(FloorSlot(1).managerProfile->skill, second.skill);
    EXPECT_TRUE(Shown(game, FloorPath(1) + "/ManagerSlot/Activate"));
}

// The save claims floor 0 twice and names floor index 5 in a restaurant with one floor. Loading
// has to settle this by making managers wait, not by dropping them, and the outcome has to survive
// another save and load.
TEST(ManagerRoster, SavesThatDoNotAddUpAndASaleOfAManagerAtWork) {
    Configuration config = Tuning();
    Hired boosting{Location::Kitchen, ManagerSkill::WalkingSpeed, true, 0, ManagerState::Boosting, 60};
    Hired sameFloor{Location::Kitchen, ManagerSkill::CookingSpeed, true, 0};
    Hired missingFloor{Location::Kitchen, ManagerSkill::CookingSpeed, true, 5};
    GameFixture game(SaveOf(config, 1, {liftman, headWaiter, boosting, sameFloor, missingFloor}, 0), &config);
    game.Start();
    Restaurant& place = game.database().current();
    ManagerProfile* first = &*std::next(place.profile.begin(), 2);
    ManagerProfile* second = &*std::next(place.profile.begin(), 3);
    ManagerProfile* lost = &place.profile.back();

    // Two managers saved for one floor: the later one works there, the earlier one waits,
    // and the boost it was running no longer speeds the floor up.
    EXPECT_EQ(FloorSlot(0).managerProfile, second);
    EXPECT_FALSE(first->assign);
    // Being pushed out while loading ends a boost the same way as a swap in the panel does:
    // straight into the cooldown.
    EXPECT_EQ(first->state, ManagerState::Cooldown);
    EXPECT_EQ(GameManager::Instance()->kitchenController[0]->boostController->walkingSpeedBoost, 1);
    // A manager saved on a floor the restaurant does not have waits in the roster.
    EXPECT_FALSE(lost->assign);
    OpenFloor(game, 0);
    // The displaced manager and the one from the missing floor.
    EXPECT_EQ(Rows(game, waiting).size(), 2u);
    game.Press(closePanel);

    // A sale that reaches a manager at work empties its station first.
    ManagerPopup::Instance()->SellConfirm(second, nullptr);
    game.Press(sellWindow + "/SellHalf");
    EXPECT_EQ(place.profile.size(), 4u);
    EXPECT_FALSE(FloorSlot(0).hasManager);
    EXPECT_EQ(FloorSlot(0).managerProfile, nullptr);
    EXPECT_EQ(place.idleCash, 0);
    // Half of the default price of 100, starting from no cash.
    EXPECT_EQ(game.database().cash, 50);

    game.Restart();
    EXPECT_EQ(game.database().current().profile.size(), 4u) << "nobody is dropped";
    // The two waiting kitchen managers stay waiting: neither is put back on floor 0 by the load,
    // although one was first saved there.
    EXPECT_EQ(FloorSlot(0).managerProfile, nullptr);
}
