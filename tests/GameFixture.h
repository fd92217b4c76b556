#pragma once
// Plays the real game scene headlessly, the way a player would: start from a saved game
// (or none), press controls by path, let game time pass, read labels and the save.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Database.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/Finger.h"

class GameFixture {
public:
    // A fixed, ordinary local moment the clock starts at.
    static Clock::TimePoint StartMoment();
    // A folder of this test run's own (ends in "/"): the machine's temporary folder is
    // shared with other runs of the suite, which must not clear each other's files.
    static std::string TempFolder();
    // Where a screenshot test writes the picture `file` ("growth_barrier.png"): in the
    // folder $CHEF_SHOTS names (made when missing), else in TempFolder(); the path is printed.
    static std::string ShotPath(const std::string& file);

    // `saveText` empty: a first start. `config` null: data/config.json.
    explicit GameFixture(const std::string& saveText = "", Configuration* config = nullptr);
    ~GameFixture();

    // Loads and starts the "Game" scene.
    void Start();
    // Closes the game (it saves) and starts it again on the same store, `awaySeconds` later.
    void Restart(double awaySeconds = 0);
    // The game goes to the background for `seconds` of the local clock, then returns.
    void Background(double seconds);

    // Taps the middle of the object at `path`; the test fails when something else is there.
    void Press(const std::string& path);
    void RunFrames(long long frames);
    void RunSeconds(double seconds);
    // Runs until `done` holds; fails the test after `maxSeconds` of game time.
    void RunUntil(const std::function<bool()>& done, double maxSeconds = 600);
    // Runs until the ad controller holds a loaded rewarded video (game time only: the SDK's
    // start-up already answered when the scene started).
    void WaitForVideo();

    GameObject* Find(const std::string& path) const;
    template <class T>
    T* Get(const std::string& path) const {
        GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Text of the label at `path` ("<missing>" when there is none).
    std::string Text(const std::string& path) const;
    Database& database() const;
    const Configuration& configuration() const;
    // The saved game's text in the store.
    std::string SavedText() const;

    MemoryPreferenceStore store;
    PreferenceStore* playOn = nullptr;   // another store to play on (a file store); `store` when null
    HeadlessBackend backend;
    std::unique_ptr<Application> app;

private:
    std::string dataName;
};

// The object at `path` is there and shown.
inline bool Shown(const GameFixture& game, const std::string& path) { return Finger::Shown(*game.app, path); }
