/*
 * Plays the game as a person would: runs the application on a simulated clock, finds controls by
 * their path in the scene, presses them and reads the outcome from the game's own data. Start
 * comes first, since nearly everything else needs the application and the game objects it loads.
 * After that, time moves on in Frame and Away, and the other waits are loops over Frame. Presses
 * go through Tap, which counts hits and misses, while Frame watches the cash and splits its rises
 * into the line's income and welcome-back earnings.
 */
#include "app/SimulatedPlayer.h"

#include <algorithm>
#include <chrono>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/ElevatorController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/ManagerController.h"
#include "Assets/Scripts/OfflinePopup.h"
#include "Assets/Scripts/RestaurantController.h"
#include "Assets/Scripts/TransporterController.h"
#include "Assets/Scripts/TuningAsset.h"
#include "Assets/Scripts/WaiterController.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/PointerHandler.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdView.h"

namespace {

// These paths must match the object names in the scene: a wrong one brings no error, just a
// control that is not found and a missed press. They are built in the order written, so a path has
// to stay below those it is made from.
const std::string safeArea = "Canvas/SafeArea";
const std::string column = safeArea + "/World/Column";
const std::string content = column + "/Content";
const std::string elevatorPath = content + "/Elevator";
const std::string restaurantPath = safeArea + "/World/Restaurant";
const std::string slot = content + "/BarrierSlot";
const std::string unlockCash = slot + "/Unlock/UnlockCash";
const std::string barrierPanel = slot + "/Barrier";
const std::string startButton = barrierPanel + "/Locked/Start";
const std::string videoButton = barrierPanel + "/Process/Video";
const std::string openButton = barrierPanel + "/Open";
const std::string houseAd = "Canvas/HouseAd";
const std::string rating = "Canvas/Popups/Rating/Panel";
const std::string offline = "Canvas/Popups/Offline/Panel/Window";
const std::string managerWindow = "Canvas/Popups/ManagerPopup/Panel/Window";
const std::string boostBadge = safeArea + "/TopBar/BoostBadge";
const std::string boostWindow = "Canvas/Popups/BoostPanel/Window";
const std::string shopButton = safeArea + "/BottomBar/Shop";
const std::string shopWindow = "Canvas/Popups/Shop/Panel/Window";
const std::string freeList = shopWindow + "/List/Content/Free";

// Floors count from 0 in the code and from 1 in the scene, so floor 0 is Floor1.
std::string FloorPath(int floor) { return content + "/Floor" + std::to_string(floor + 1); }

std::string PopupOf(Location where) {
    switch (where) {
        case Location::Kitchen: return "Canvas/Popups/KitchenPopup/Panel/Window";
        case Location::Elevator: return "Canvas/Popups/ElevatorPopup/Panel/Window";
        case Location::Restaurant: return "Canvas/Popups/RestaurantPopup/Panel/Window";
    }
    return "";
}

// Neither this nor Process checks for null, so both may be used only once the game scene is
// loaded.
GameManager& Manager() { return *GameManager::Instance(); }
GameProcess& Process() { return *GameProcess::Instance(); }

}  // namespace

SimulatedPlayer::SimulatedPlayer(std::string dataFolder, float frameTime)
    : dataFolder(std::move(dataFolder)), backend(frameTime) {}

// The application goes first, while the backend and the store it was given still exist. The clock
// is shared by the whole process, so it is handed back last, or later code would go on reading
// simulated time.
SimulatedPlayer::~SimulatedPlayer() {
    if (application) application->Quit();
    application.reset();
    Clock::UseSystemClock();
}

void SimulatedPlayer::Start(unsigned seed) {
    // Seeded before the scene is loaded, so that random draws made during loading repeat from run
    // to run too.
    Random::Seed(seed);
    // Every run starts at the same local moment, so two runs of one strategy match.
    Clock::Set(std::chrono::system_clock::from_time_t(1780315200));   // a June noon
    Application::Settings settings;
    settings.dataFolder = dataFolder;
    settings.writableFolder = "/tmp";
    application = std::make_unique<Application>(backend, store, settings);
    application->LoadScene("Game");
    Ads::WaitForInitialization();
    // The opening balance is the starting point for Frame and must not be counted as earned.
    lastCash = Cash();
}

// ---- time ----

void SimulatedPlayer::Frame() {
    application->RunFrames(1);
    // Read after the frame has run, so the clock and the tallies move by the very step the game
    // has just used.
    double step = Time::deltaTime;
    Clock::Advance(std::chrono::duration<double>(step));
    clockSeconds += step;
    double cash = Cash();
    // Only a rise counts, and only the net change of the frame is seen. A fall simply sets a new
    // starting point.
    if (cash > lastCash) {
        // With 500 still to land, a rise of 620 adds 620 to earned, clears landing and leaves 120
        // for produced. A rise of 300 would leave 200 to land and add nothing to produced.
        double rise = cash - lastCash;
        earned += rise;
        // the welcome-back earnings landing are no income of the line
        double lump = std::min(rise, landing);
        landing -= lump;
        produced += rise - lump;
    }
    lastCash = cash;
    // One tally every ten seconds, and no more than seven kept, so in steady play the oldest is 60
    // to 70 seconds old. RecentIncome measures from that one.
    if (tallies.empty() || clockSeconds - tallies.back().time >= 10) {
        tallies.push_back({clockSeconds, produced});
        if (tallies.size() > 7) tallies.pop_front();
    }
    sinceObserved += step;
    // Counts played time alone, since Away does not add to sinceObserved. What runs over
    // observeEvery is dropped and not carried into the next wait.
    if (observer && sinceObserved >= observeEvery) {
        sinceObserved = 0;
        observer();
    }
}

// Runs whole frames, so it may end up to a frame late. The tiny slack keeps rounding in the summed
// steps from costing one more frame.
void SimulatedPlayer::Play(double seconds) {
    double end = clockSeconds + seconds;
    while (clockSeconds < end - 1e-9) Frame();
}

// The clock jumps between going to the background and coming back, so the game finds the whole
// absence on its return. No frame runs here: cash that changes on the way back is first noticed by
// the next Frame, and the hooks see the game just before and just after.
void SimulatedPlayer::Away(double seconds) {
    if (beforeAway) beforeAway();
    application->SetBackground(true);
    Clock::Advance(std::chrono::duration<double>(seconds));
    clockSeconds += seconds;
    application->SetBackground(false);
    if (afterAway) afterAway();
}

// Gives up after 7200 frames, two minutes at 60 a second, so that an ad which stays up cannot hang
// the run.
void SimulatedPlayer::WaitForVideo() {
    // a video plays to its end; nothing else can be tapped meanwhile
    for (int frame = 0; Find(houseAd) && frame < 60 * 120; ++frame) Frame();
}

// ---- the hands ----

GameObject* SimulatedPlayer::Find(const std::string& path) const { return application->scene()->Find(path); }

// An object can exist in the scene and still be hidden, by itself or by a parent, so finding it is
// not enough.
bool SimulatedPlayer::Shown(const std::string& path) const {
    GameObject* object = Find(path);
    return object && object->activeInHierarchy();
}

// Tap does not look at interactable, so callers ask here first where a greyed control must not be
// counted as a press.
bool SimulatedPlayer::Enabled(const std::string& path) const {
    GameObject* object = Find(path);
    if (!object || !object->activeInHierarchy()) return false;
    auto* button = object->GetComponent<Button>();
    return button && button->interactable;
}

void SimulatedPlayer::Reveal(GameObject* target) {
    GameObject* scroller = Find(column);
    // Only what lies inside the column's content can be scrolled; anything else is left where it
    // is.
    if (!scroller || target->Path().rfind(content, 0) != 0) return;
    // The wheel turns over the column's middle, and turning it moves nothing but the column's
    // content: when the press test tells that every turn there reaches the same handler, the
    // turns go to it without a press test each.
    bool asked = false;
    Vec2 askedAt{};
    PointerHandler* wheel = nullptr;
    // The limit matters for a target taller than the view, which can never have both edges inside
    // and would swing back and forth without end.
    for (int turn = 0; turn < 200; ++turn) {
        CanvasRect view = scroller->WorldRect();
        CanvasRect r = target->WorldRect();
        Vec2 middle{view.x + view.width / 2, view.y + view.height / 2};
        float amount = 0;
        if (r.y < view.y) amount = -0.5f;
        else if (r.y + r.height > view.y + view.height) amount = 0.5f;
        else return;
        if (!asked || !(middle == askedAt)) {
            wheel = application->SteadyWheelAt(middle, *scroller);
            asked = true;
            askedAt = middle;
        }
        // With no steady handler the turn goes the long way through the application, which finds
        // the receiver itself.
        if (wheel) wheel->OnScroll(amount);
        else application->Scroll(middle, amount);
    }
}

// True means that the press was delivered, not that it had any effect, so callers check the price
// before they count a purchase. Cash is read again after the press: if 1000 drops to 700 and the
// next frame brings 720, Frame sees a rise of 20, where the old mark of 1000 would have hidden it.
bool SimulatedPlayer::Tap(const std::string& path) {
    GameObject* object = Find(path);
    if (!object || !object->activeInHierarchy()) {
        ++missedPresses;
        return false;
    }
    // Must come before the rectangle is read, since scrolling moves the control.
    Reveal(object);
    CanvasRect r = object->WorldRect();
    Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    GameObject* top = application->HitTest(middle);
    // Anything lying over the middle, such as a notice or an open panel, makes this a miss, as it
    // would for a finger.
    if (top != object) {
        ++missedPresses;
        return false;
    }
    ++presses;
    // The finger lands on this control, as the hit test just showed: press it (one hit test
    // where a tap would make two more).
    if (auto* button = object->GetComponent<Button>()) button->Press();
    else application->Tap(middle);
    // what the tap spent is no earning
    lastCash = Cash();
    return true;
}

// ---- what a player does ----

bool SimulatedPlayer::ClearScreen(bool videos) {
    // Returning true tells the caller that a rewarded video still holds the screen and nothing was
    // pressed. Other ads are closed here, and the remaining panels are then dealt with in the same
    // call.
    if (GameObject* ad = Find(houseAd)) {
        auto* view = ad->GetComponent<HouseAdView>();
        if (view && view->rewarded) return true;
        Tap(houseAd + "/Card/Close");
    }
    if (Shown(offline)) {
        GameObject* popup = Find("Canvas/Popups/Offline");
        auto* earnings = popup ? popup->GetComponent<OfflinePopup>() : nullptr;
        // Read before either button is pressed, because landing is set from it afterwards.
        double waiting = earnings ? earnings->offlineCashGain : 0;
        // a player after the doubled earnings gives the video a few seconds to come
        auto ready = [] { return AdsControl::Instance() && AdsControl::Instance()->GetRewardAvailable(); };
        for (int frame = 0; videos && !ready() && frame < 60 * 5; ++frame) Frame();
        // Asked again because the wait above may have run out after 300 frames. If no video is
        // there or the press misses, the plain collect button is tried instead.
        if (videos && AdsControl::Instance() && AdsControl::Instance()->GetRewardAvailable() &&
            Tap(offline + "/Double")) {
            // Set before the video is waited for, as coins may land during those frames. With 400
            // waiting, the next 800 of rises stay out of produced.
            landing += 2 * waiting;
            WaitForVideo();
        } else if (Tap(offline + "/Collect")) {
            landing += waiting;
        }
    }
    if (Shown(rating)) Tap(rating + "/Box/Close");
    // A panel left open when a notice took the press meant for its close button
    for (const std::string& window : {shopWindow, boostWindow, managerWindow, PopupOf(Location::Kitchen),
                                      PopupOf(Location::Elevator), PopupOf(Location::Restaurant)})
        if (Shown(window)) Tap(window + "/Close");
    return false;
}

// Presses a station by hand only when it has no manager, a worker is free and there is something
// to do, so that no press is wasted. The order follows the food: floors, elevator, counter.
void SimulatedPlayer::WorkStations() {
    GameManager& game = Manager();
    for (std::size_t i = 0; i < game.kitchenController.size(); ++i) {
        KitchenController& floor = *game.kitchenController[i];
        if (floor.managerController && floor.managerController->hasManager) continue;
        bool idle = std::any_of(floor.transporterController.begin(), floor.transporterController.end(),
                                [](TransporterController* chef) { return chef->isIdle; });
        if (idle) Tap(FloorPath(static_cast<int>(i)) + "/CookButton");
    }
    ElevatorController& elevator = *game.elevator;
    if (!(elevator.managerController && elevator.managerController->hasManager) && !elevator.transporting) {
        bool stock = std::any_of(game.kitchenController.begin(), game.kitchenController.end(),
                                 [](KitchenController* floor) { return floor->kitchenData->cash > 0; });
        if (stock) Tap(elevatorPath + "/SendButton");
    }
    RestaurantController& counter = *game.restaurant;
    // The counter serves what the elevator has brought up, so the elevator's stock decides here
    // and not the counter's own.
    if (!(counter.managerController && counter.managerController->hasManager) && elevator.elevatorData->cash > 0) {
        bool idle = std::any_of(counter.waiterController.begin(), counter.waiterController.end(),
                                [](WaiterController* waiter) { return waiter->isIdle; });
        if (idle) Tap(restaurantPath + "/ServeButton");
    }
}

// Handles one stage per call: open a finished barrier, else pay to start one, else shorten a
// running one with a video. The caller has to come back for the next stage.
void SimulatedPlayer::TendBarrier(bool videos) {
    if (Shown(openButton)) {
        Tap(openButton);
        return;
    }
    if (Shown(startButton)) {
        // NextGoal works out the same fee, so the two must change together.
        double fee = Process().GetFloorPrice(Floors()) / configuration().kitchen.unlockBarrierFactor;
        if (Cash() >= fee && Tap(startButton)) ++purchases;
        return;
    }
    if (videos && Shown(videoButton) && AdsControl::Instance() && AdsControl::Instance()->GetRewardAvailable() &&
        Tap(videoButton))
        WaitForVideo();
}

// Floors are indexed from 0, so the number owned is also the index of the next one: with five
// floors, index 5 prices the sixth. Money and the floor limit are checked first because a
// delivered press alone does not prove a purchase.
bool SimulatedPlayer::BuyFloor() {
    if (!Shown(unlockCash) || Floors() >= configuration().kitchen.maxFloor) return false;
    if (Cash() < Process().GetFloorPrice(Floors())) return false;
    if (!Tap(unlockCash)) return false;
    ++purchases;
    return true;
}

// False means just one thing, that pressing an empty slot opened no hiring panel. True is returned
// even when nobody was hired.
bool SimulatedPlayer::HireManagers() {
    std::vector<std::string> stations{elevatorPath, restaurantPath};
    for (int i = 0; i < Floors(); ++i) stations.push_back(FloorPath(i));
    for (const std::string& station : stations) {
        std::string empty = station + "/ManagerSlot/Empty";
        if (!Shown(empty)) continue;
        // Set before the press, so a missed one counts as a try as well; hiringPanelSeen waits
        // until the panel is really up.
        hiringTried = true;
        if (!Tap(empty)) continue;
        if (!Shown(managerWindow)) return false;   // this game has no hiring panel yet
        hiringPanelSeen = true;
        auto* sprite = Find(managerWindow + "/Hire") ? Find(managerWindow + "/Hire")->GetComponent<Image>() : nullptr;
        // Whether the manager can be paid for is read from the button's picture, as a player would
        // see it. If that sprite gets another name, hiring stops without an error.
        bool affordable = sprite && sprite->sprite == "button_green";
        if (affordable && Tap(managerWindow + "/Hire")) ++purchases;
        // Closed whether or not someone was hired, or the panel would cover the next slot.
        Tap(managerWindow + "/Close");
        if (!affordable) break;   // the next one costs more
    }
    return true;
}

void SimulatedPlayer::ActivateManagers() {
    std::vector<std::string> stations{elevatorPath, restaurantPath};
    for (int i = 0; i < Floors(); ++i) stations.push_back(FloorPath(i));
    for (const std::string& station : stations)
        if (Enabled(station + "/ManagerSlot/Activate")) Tap(station + "/ManagerSlot/Activate");
}

// The line earns no faster than its slowest part: floors adding up to 30, an elevator of 20 and a
// counter of 25 give 20 and Elevator. On a tie the earlier station wins, floors before elevator
// before counter. With no floors the rate is 0 and the place is Kitchen.
double SimulatedPlayer::NarrowestRate(Location& where) const {
    GameManager& game = Manager();
    double kitchen = 0;
    for (KitchenController* floor : game.kitchenController)
        kitchen += floor->kitchenProperties.totalExtraction * floor->kitchenProperties.transporter;
    double elevator = game.elevator->elevatorProperties.transportation;
    double counter = game.restaurant->restaurantProperties.transportation * game.restaurant->restaurantProperties.waiter;
    where = kitchen <= std::min(elevator, counter) ? Location::Kitchen
            : elevator <= counter                  ? Location::Elevator
                                                   : Location::Restaurant;
    return std::min({kitchen, elevator, counter});
}

// Buys one level where the line is narrowest, and on the cheapest floor if that is the kitchen.
// When a station is at its top level, the choice moves on from kitchen to elevator to restaurant.
// False means nothing was bought.
bool SimulatedPlayer::BuyCheapestUsefulUpgrade() {
    GameManager& game = Manager();
    if (game.kitchenController.empty()) return false;
    const Configuration& config = configuration();
    Location where;
    NarrowestRate(where);
    // A station at its top level holds nothing back any more: try the next narrowest.
    std::string levelButton;
    int level = 0, floor = 0;
    double price = 0;
    if (where == Location::Kitchen) {
        // Stands for no floor found yet. It is still negative after the loop when every floor is
        // at its top level, and the elevator is tried instead.
        price = -1;
        for (std::size_t i = 0; i < game.kitchenController.size(); ++i) {
            int l = game.kitchenController[i]->kitchenData->level;
            if (l >= config.kitchen.maxLevel) continue;
            double p = Process().GetUpgradePrice(l, 1, 0, Location::Kitchen, static_cast<int>(i));
            if (price < 0 || p < price) price = p, level = l, floor = static_cast<int>(i);
        }
        if (price < 0) where = Location::Elevator;
        else levelButton = FloorPath(floor) + "/LevelButton";
    }
    if (where == Location::Elevator) {
        level = game.elevator->elevatorData->level;
        if (level >= config.elevator.maxLevel) where = Location::Restaurant;
        else levelButton = elevatorPath + "/LevelButton";
    }
    if (where == Location::Restaurant && levelButton.empty()) {
        level = game.restaurant->restaurantData->level;
        if (level >= config.restaurant.maxLevel) return false;
        levelButton = restaurantPath + "/LevelButton";
    }
    // The kitchen's price was already found with its floor; the other two stations are priced
    // here, for one level as well.
    if (where != Location::Kitchen) price = Process().GetUpgradePrice(level, 1, 0, where, 0);
    if (Cash() < price) return false;
    std::string window = PopupOf(where);
    if (!Tap(levelButton) || !Shown(window)) return false;
    // Pressed each time, so that Buy does not depend on a step chosen earlier; the price checked
    // above is for a single level.
    Tap(window + "/Steps/Step1");
    bool bought = Tap(window + "/Buy");
    // Closed even when the purchase failed, as an open window would catch later presses.
    Tap(window + "/Close");
    if (bought) ++purchases;
    return bought;
}

void SimulatedPlayer::WatchOfferedVideos() {
    auto videoReady = [] { return AdsControl::Instance() && AdsControl::Instance()->GetRewardAvailable(); };
    // the shop's free diamonds first: its videos are fewer a day than the boost's
    if (Tap(shopButton)) {
        // Both the gift and the video pay into the same balance, so the free diamonds are taken as
        // the difference across the two. A drop counts as 0 and cannot lower the total.
        int before = Diamonds();
        Tap(shopWindow + "/Free");
        if (Enabled(freeList + "/Gift/Claim")) Tap(freeList + "/Gift/Claim");
        if (videoReady() && Enabled(freeList + "/Video/Watch") && Tap(freeList + "/Video/Watch")) WaitForVideo();
        freeDiamonds += std::max(0, Diamonds() - before);
        // Checked first so that a shop which is already gone does not add a missed press.
        if (Shown(shopWindow)) Tap(shopWindow + "/Close");
    }
    // Asked afresh, since the shop may have just used up the video that was ready.
    if (videoReady() && Tap(boostBadge)) {
        if (Enabled(boostWindow + "/AdBoost/Watch") && Tap(boostWindow + "/AdBoost/Watch")) WaitForVideo();
        if (Shown(boostWindow)) Tap(boostWindow + "/Close");
    }
}

// ---- what the screen shows ----

Database& SimulatedPlayer::database() const { return DataManager::Instance()->database; }
const Configuration& SimulatedPlayer::configuration() const { return *TuningAsset::Load("config.json"); }
double SimulatedPlayer::Cash() const { return database().cash; }
int SimulatedPlayer::Diamonds() const { return database().diamond; }
double SimulatedPlayer::IdleIncome() const { return database().current().idleCash; }
int SimulatedPlayer::Floors() const { return static_cast<int>(Manager().kitchenController.size()); }
int SimulatedPlayer::Managers() const { return static_cast<int>(database().current().profile.size()); }

int SimulatedPlayer::Levels() const {
    const Restaurant& place = database().current();
    int levels = place.elevator.level + place.restaurant.level;
    for (const KitchenData& floor : place.kitchen) levels += floor.level;
    return levels;
}

// The next barrier's floor stands one step beyond the last one opened: with a step of 5, a next
// floor of 15 gives 15 / 5 - 1 = 2 opened, and 5 gives none. A step of 0 would divide by zero and
// is answered with 0.
int SimulatedPlayer::BarriersOpened() const {
    int step = configuration().kitchen.barrierStep;
    int next = database().current().barrier.nextBarrierFloor;
    return step > 0 ? std::max(0, next / step - 1) : 0;
}

// The cash being saved for: a barrier's fee comes before the next floor's price. It is -1 when
// neither is on offer, for instance while a barrier is still running.
double SimulatedPlayer::NextGoal() const {
    if (Shown(startButton)) return Process().GetFloorPrice(Floors()) / configuration().kitchen.unlockBarrierFactor;
    if (Shown(unlockCash) && Floors() < configuration().kitchen.maxFloor) return Process().GetFloorPrice(Floors());
    return -1;
}

// Income per second since the oldest tally: 2000 produced at second 100 and 3300 at second 165
// give 1300 / 65 = 20. Time away is part of the span, so the figure dips after an absence. Fewer
// than two tallies give 0.
double SimulatedPlayer::RecentIncome() const {
    if (tallies.size() < 2) return 0;
    double span = clockSeconds - tallies.front().time;
    return span > 0 ? (produced - tallies.front().produced) / span : 0;
}

// The diamond price is worked out from the idle income, so without any income there is no price
// and -1 is returned, as when no floor is on offer.
int SimulatedPlayer::FloorDiamondPrice() const {
    if (!Shown(unlockCash) || Floors() >= configuration().kitchen.maxFloor || IdleIncome() <= 0) return -1;
    return Process().GetFloorPrice(Floors(), IdleIncome());
}

bool SimulatedPlayer::BarrierRunning() const {
    return database().current().barrier.state == BarrierState::Process;
}
