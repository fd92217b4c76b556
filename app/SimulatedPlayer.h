#pragma once
// A player's hands and eyes on the real game scene, headless: it starts the game on a store
// of its own, taps controls where they sit on screen (scrolling the column of floors to reach
// them), lets time pass with the local clock moving frame by frame, goes away and comes back.
// What it reads (cash, levels, prices) is what the screen shows; what it changes, it changes
// only by pressing controls. The strategies decide what to press; the simulation watches.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "Assets/Scripts/GameTypes.h"
#include "platform/Application.h"
#include "platform/PreferenceStore.h"
#include "platform/headless/HeadlessBackend.h"

class Configuration;
struct Database;
class GameManager;
class GameProcess;

class SimulatedPlayer {
public:
    // `frameTime`: the game's frame step (1/60 s as on a phone).
    explicit SimulatedPlayer(std::string dataFolder, float frameTime = 1.0f / 60.0f);
    ~SimulatedPlayer();
    SimulatedPlayer(const SimulatedPlayer&) = delete;
    SimulatedPlayer& operator=(const SimulatedPlayer&) = delete;

    // Opens the game scene on an empty store (a first start), with the game's random draws
    // (managers' skills, chefs) seeded by `seed`: a run with the same seed plays the same.
    void Start(unsigned seed = 1);

    // ---- time ----
    // Plays `seconds` of game time; `observer` runs every `observeEvery` seconds of it.
    void Play(double seconds);
    // The game goes to the background for `seconds` and comes back.
    void Away(double seconds);
    // Seconds since the first start, away time included.
    double elapsed() const { return clockSeconds; }
    std::function<void()> observer;
    double observeEvery = 0.5;
    // Run as the game goes to the background and once it is back.
    std::function<void()> beforeAway, afterAway;

    // ---- the hands ----
    bool Shown(const std::string& path) const;
    // Taps the middle of the control at `path` after scrolling it into view; false (and
    // counted in missedPresses) when it is hidden or something else takes the press there.
    bool Tap(const std::string& path);
    // A control that is shown and not greyed out.
    bool Enabled(const std::string& path) const;
    int missedPresses = 0;
    int presses = 0;
    // Purchases that raise the income or open the way: floors, levels, managers, barrier fees.
    int purchases = 0;
    // Diamonds received from the shop's daily gift and its videos.
    int freeDiamonds = 0;

    // ---- what a player does, built from taps ----
    // Closes what stands in the way: the rating prompt, an interstitial, a panel left open;
    // collects the
    // earnings of an absence (doubled by a video when `videos`). True when a rewarded video
    // is playing (nothing else can be pressed until it ends).
    bool ClearScreen(bool videos);
    // Taps Cook on every floor whose chefs stand idle, Send and Serve when they have work.
    void WorkStations();
    // Pays the barrier's fee, shortens its wait with a video (when `videos`), opens it.
    void TendBarrier(bool videos);
    // Buys the next floor when affordable and no barrier stands in the way.
    bool BuyFloor();
    // Hires a manager for every station without one whose hire is affordable. False when the
    // game shows no hiring panel at all.
    bool HireManagers();
    // Presses a manager's skill button wherever it is ready.
    void ActivateManagers();
    // Buys one level of the station that holds the line back, at its cheapest floor; false
    // when not affordable or all are at their top level.
    bool BuyCheapestUsefulUpgrade();
    // Watches the boost video and the shop's free-diamond video when offered; claims the gift.
    void WatchOfferedVideos();

    // ---- what the screen shows ----
    double Cash() const;
    int Diamonds() const;
    double IdleIncome() const;
    int Floors() const;
    int Levels() const;             // every station's level added up
    int Managers() const;
    int BarriersOpened() const;
    bool BarrierRunning() const;
    bool HiringAvailable() const { return hiringPanelSeen || !hiringTried; }
    // The next floor's price in diamonds for the idle income now; -1 when no floor is on offer.
    int FloorDiamondPrice() const;
    // What the next big purchase costs: the barrier's fee while it waits to be paid, else
    // the next floor; -1 when neither is on offer.
    double NextGoal() const;
    // Cash earned per second over about the last minute, the welcome-back earnings left out.
    double RecentIncome() const;
    // Everything the player has earned (the sum of the cash's rises).
    double Earned() const { return earned; }
    const Configuration& configuration() const;

    Application& app() { return *application; }

private:
    GameObject* Find(const std::string& path) const;
    void Reveal(GameObject* target);
    void Frame();
    void WaitForVideo();
    double NarrowestRate(Location& where) const;
    Database& database() const;

    std::string dataFolder;
    MemoryPreferenceStore store;
    HeadlessBackend backend;
    std::unique_ptr<Application> application;
    double clockSeconds = 0;
    double sinceObserved = 0;
    double earned = 0;
    double lastCash = 0;
    double produced = 0;   // earned, less the welcome-back earnings
    double landing = 0;    // welcome-back earnings collected and still on their way to the cash
    bool hiringTried = false;
    bool hiringPanelSeen = false;
    struct Tally {
        double time, produced;
    };
    std::deque<Tally> tallies;   // the earnings every ten seconds, the last minute of them
};
