#pragma once
// The player's statistics, shown in the settings panel: cash earned, time played and away,
// floors built, barriers opened, managers hired, videos watched and the best income per
// second. They are counted from the game's own events as things happen and kept under a
// preference key of their own beside the saved game (the save's key + ".statistics"),
// written with every save; an absent key starts them all at zero.
#include <string>

#include "platform/Component.h"

class GameObject;
class Label;
class SettingPopup;

class Statistics : public Component {
public:
    struct Counts {
        double cashEarned = 0;     // every rise of the cash total
        long long timePlayed = 0;  // seconds of game time
        long long timeAway = 0;    // seconds between a save and the game's return
        int floors = 0;            // floors bought
        int barriers = 0;          // barriers opened
        int managers = 0;          // managers hired
        int videos = 0;            // rewarded videos watched to the end
        double bestIncome = 0;     // highest idle income per second seen
        std::string lastSeen;      // when the game was last saved: time away counts from it

        template <class V> void Fields(V& v) {
            v("cashEarned", cashEarned);
            v("timePlayed", timePlayed);
            v("timeAway", timeAway);
            v("floors", floors);
            v("barriers", barriers);
            v("managers", managers);
            v("videos", videos);
            v("bestIncome", bestIncome);
            v("lastSeen", lastSeen);
        }
    };

    GameObject* panel = nullptr;           // the settings panel: the labels follow while it shows
    SettingPopup* settings = nullptr;      // opening it brings the labels up to date
    Label* cashEarnedText = nullptr;
    Label* timePlayedText = nullptr;
    Label* timeAwayText = nullptr;
    Label* floorsText = nullptr;
    Label* barriersText = nullptr;
    Label* managersText = nullptr;
    Label* videosText = nullptr;
    Label* bestIncomeText = nullptr;

    Counts counts;

    static std::string Key();
    // The counts kept in the store; zeros for an absent or unreadable key.
    static Counts Stored();

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void Bind(FieldBinder& binder) override;

private:
    Coroutine Tick();
    // Compares the restaurant with what was seen last and counts what grew.
    void Observe();
    void CountAway();
    void Keep();
    void Show();

    std::string awaySince;   // when the game went to the background, while it is there
    double lastCash = 0;
    int lastFloors = 0, lastBarrierFloor = 0, lastHires = 0;
};
