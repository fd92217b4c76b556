// What the settings panel offers beyond sound: the number notation, the player's statistics
// and save codes that carry a game to another device. Each keeps what it needs under a
// preference key of its own, so the saved game's text stays as it always was.
#include <gtest/gtest.h>

#include <string>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/SaveCode.h"
#include "Assets/Scripts/Statistics.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Label.h"
#include "platform/Time.h"
#include "platform/ads/Ads.h"
#include "tests/GrowthGame.h"

using namespace GrowthGame;

namespace {

const std::string box = settingsPanel + "/Box";
const std::string notationButton = box + "/Notation";
const std::string exportButton = box + "/Export";
const std::string importButton = box + "/Import";
// Path of the label holding the value of one statistics row, so Stat("Floors") gives box +
// "/Statistics/Floors/Value".
std::string Stat(const std::string& row) { return box + "/Statistics/" + row + "/Value"; }

const std::string ratingClose = rating + "/Box/Close";
// A key beside the save of the game being played.
std::string Key(const std::string& option) { return TuningAsset::Load("config.json")->general.dataName + "." + option; }

// A restaurant of `floors` floors with `elevatorCash` (40) waiting in the elevator, the first barrier at
// floor 5 (`barrierJson` for another), `cash` in hand.
std::string SaveWith(const Configuration& config, int floors, double cash,
                     const std::string& barrierJson = Barrier(0, 0, 5), const std::string& more = "", int elevatorCash = 40) {
    // The JSON is pasted together as text. `more` lands straight after the barrier and before the
    // closing brace, so when it isn't empty it has to begin with its own comma.
    return ProductionConfig::Save(config,
                                  R"({"dateTime": "", "kitchen": )" + Floors(floors) + R"(, "elevator": {"level": 1, "cash": )" + std::to_string(elevatorCash) + R"(}, "barrier": )" +
                                      barrierJson + more + "}",
                                  cash);
}

// A started game together with the things it points to. The configuration and the ad settings are
// handed over as raw pointers, so they live here beside the game and have to outlast it. The two
// operators pass through to the fixture, so game->Press reaches the fixture while
// game.OpenSettings is a helper of this type.
struct Played {
    // An empty save stands for two floors and 1000 cash. Tests that build Played without arguments
    // count on that 1000 when they check that nothing changed.
    explicit Played(const std::string& save = "", Configuration tuning = ProductionConfig::Small())
        : config(std::make_unique<Configuration>(tuning)) {
        ads.loadDelay = 0.2;
        ads.videoLength = 5;
        // The override has to be in place before the fixture is made and started, so that the game
        // starts with these short ad times. It keeps the address of a member, which is why the
        // destructor takes it back.
        Ads::OverrideSettings(&ads);
        game = std::make_unique<GameFixture>(save.empty() ? SaveWith(*config, 2, 1000) : save, config.get());
        game->Start();
    }
    ~Played() {
        // The game goes first, while the ad settings and configuration it was given still exist;
        // the override is lifted only after that.
        game.reset();
        Ads::OverrideSettings(nullptr);
    }
    // Presses the settings button only when the panel is closed, so a test may call it whatever
    // the panel's state. A failed ASSERT leaves this helper but not the calling test, which then
    // runs on.
    void OpenSettings() {
        if (!Shown(*game, settingsPanel)) game->Press(settingsButton);
        ASSERT_TRUE(Shown(*game, settingsPanel));
    }
    void CloseSettings() { game->Press(box + "/Close"); }
    GameFixture& operator*() { return *game; }
    GameFixture* operator->() { return game.get(); }

    // Members are destroyed in reverse order, so `game` stays last: even without the explicit
    // reset it would go before the configuration it points to.
    AdSettings ads;
    std::unique_ptr<Configuration> config;
    std::unique_ptr<GameFixture> game;
};

}  // namespace

// ---- number notation ----

TEST(Notation, ScientificKeepsThreeDigitsAndLeavesSmallAmountsAlone) {
    // The choice between plain and scientific is made on the amount before rounding: 999.5 lies
    // under 1000 and is written plainly as "1000", not "1e3". From 1000 up three digits are kept,
    // so 1234567 gives 1.23e6, and 99960 is 9.996e4, which rounds to 10.0e4 and has to carry into
    // 1e5. Negative amounts stay plain.
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {1000, "1e3"},          {1500, "1.5e3"},   {1234567, "1.23e6"}, {99960, "1e5"},   // 9.996 rounds up
        {2.5e15, "2.5e15"},     {1e95, "1e95"},    {999.5, "1000"},     {999, "999"},     {-5000, "-5000"},
    };
    GameUtilities::Currencies::notation = GameUtilities::Currencies::Notation::Scientific;
    for (const Case& c : cases) EXPECT_EQ(GameUtilities::Currencies::Convert(c.amount), c.text) << c.amount;
    // The notation is a static shared by the whole test program; left on scientific it would
    // change the texts other tests expect.
    GameUtilities::Currencies::notation = GameUtilities::Currencies::Notation::Letters;
    EXPECT_EQ(GameUtilities::Currencies::Convert(2.5e15), "2.5aa");
}

TEST(Notation, ChosenInSettingsKeptBesideTheSaveAndAppliedAtOnce) {
    // Two amounts are on screen at once, 2.5e15 in hand and 1500 in the elevator, so the switch is
    // seen on the cash label as well as on a stock label.
    Played game(SaveWith(ProductionConfig::Small(), 2, 2.5e15, Barrier(0, 0, 5), "", 1500));
    EXPECT_EQ(game->Text(cashLabel), "2.5aa");
    EXPECT_EQ(game->Text(elevatorPath + "/Stock/Text"), "1.5K");
    game.OpenSettings();
    EXPECT_EQ(game->Text(notationButton + "/Label"), "Numbers: 1.5K");
    game->Press(notationButton);
    EXPECT_EQ(game->Text(notationButton + "/Label"), "Numbers: 1.5e3");
    EXPECT_EQ(game->Text(cashLabel), "2.5e15") << "the cash already on screen follows";
    EXPECT_EQ(game->Text(elevatorPath + "/Stock/Text"), "1.5e3") << "and so do the stocks";
    EXPECT_EQ(game->store.GetString(Key("notation")), "scientific");

    game->Restart();
    EXPECT_EQ(game->Text(cashLabel), "2.5e15");
    EXPECT_EQ(game->SavedText().find("notation"), std::string::npos) << "the save's text keeps its layout";
    game.OpenSettings();
    // The second press steps back to letters, which also leaves the shared static as the other
    // tests expect it.
    game->Press(notationButton);
    EXPECT_EQ(game->Text(cashLabel), "2.5aa");
}

// ---- statistics ----

TEST(Statistics, CountedAsThingsHappenAndKeptAcrossRestarts) {
    // Five floors with the barrier at floor 5, so one run can count a barrier passed, a video
    // watched and a floor bought.
    Played game(SaveWith(ProductionConfig::Small(), 5, 1000, Barrier(1, 30, 5)));
    Restaurant& place = game->database().current();
    int hiredBefore = place.kitchenRecruitment + place.elevatorRecruitment + place.restaurantRecruitment;

    // Serving what waits in the elevator earns cash; buying a floor spends some, which is no earning.
    double before = game->database().cash;
    game->Press(restaurantPath + "/ServeButton");
    game->RunUntil([&] { return game->database().cash > before; }, 60);
    // Taken before the floor is bought. Measured later, the price would be subtracted and the
    // figure would no longer match what the statistics count as earned.
    double earned = game->database().cash - before;
    game->WaitForVideo();
    Tap(*game, videoButton);
    // The video is over once the house ad has left the scene. The barrier then has to move on from
    // floor 5 to floor 10 before the open button is tapped.
    game->RunUntil([&] { return game->Find(houseAd) == nullptr; }, 30);
    game->RunUntil([&] { return place.barrier.nextBarrierFloor == 10; }, 60);
    Tap(*game, openButton);
    game->Press(ratingClose);
    Tap(*game, unlockCash);
    ASSERT_EQ(place.kitchen.size(), 6u);
    // Hiring lives in the managers' panels: the count follows the restaurant's hire counters.
    place.elevatorRecruitment += 1;

    game.OpenSettings();
    EXPECT_EQ(game->Text(Stat("CashEarned")), GameUtilities::Currencies::Convert(earned));
    // Five floors came with the save and one was bought here, hence 6.
    EXPECT_EQ(game->Text(Stat("Floors")), "6") << "a save from before the statistics counts the floors it has";
    EXPECT_EQ(game->Text(Stat("Barriers")), "1");
    EXPECT_EQ(game->Text(Stat("Managers")), std::to_string(hiredBefore + 1));
    EXPECT_EQ(game->Text(Stat("Videos")), "1");
    EXPECT_EQ(game->Text(Stat("BestIncome")), "0/s") << "no managers, no idle income";
    EXPECT_EQ(game->Text(Stat("TimeAway")), "0s");
    // Kept for the check after the absences: 600 s in the background and 3000 s closed must not
    // add to the time played. The video alone lasts five seconds, which gives the lower bound
    // below.
    long long played = game->Get<Statistics>(popups + "/Settings")->counts.timePlayed;
    EXPECT_GE(played, 5);

    game->Background(600);
    game->Restart(3000);
    game.OpenSettings();
    // 600 s and 3000 s make 3600 s, written as "1h".
    EXPECT_EQ(game->Text(Stat("TimeAway")), "1h") << "ten minutes in the background and fifty closed";
    EXPECT_EQ(game->Text(Stat("Floors")), "6");
    EXPECT_EQ(game->Text(Stat("Videos")), "1");
    EXPECT_EQ(game->Get<Statistics>(popups + "/Settings")->counts.timePlayed, played) << "no time passed in play";
    // Two and a half seconds add two whole ones; the extra half keeps the check away from the edge
    // of a second.
    game->RunSeconds(2.5);
    EXPECT_EQ(game->Text(Stat("TimePlayed")), GameUtilities::DateTime::Convert(static_cast<int>(played) + 2))
        << "the open panel follows the clock";
    EXPECT_EQ(game->SavedText().find("timePlayed"), std::string::npos) << "the save's text keeps its layout";

    // Closed while in the background: the time there counts, then the time closed.
    game->app->SetBackground(true);
    // The game never returns from the background here. The 20 minutes on the clock and the 10
    // minutes of the restart come on top of the hour already counted, which makes 1h30m.
    Clock::Advance(std::chrono::minutes(20));
    game->Restart(600);
    game.OpenSettings();
    EXPECT_EQ(game->Text(Stat("TimeAway")), "1h30m");
}

TEST(Statistics, AnUnreadableKeyStartsThemAgainAndTheGamePlaysOn) {
    Configuration config = ProductionConfig::Small();
    // The fixture is used directly because Played starts the game in its constructor, and the
    // broken text has to be in the store before the start that reads it.
    GameFixture game(SaveWith(config, 2, 1000), &config);
    game.store.SetString(Key("statistics"), "{not json");
    game.Start();
    game.RunSeconds(1.5);
    EXPECT_EQ(game.Get<Statistics>(popups + "/Settings")->counts.timePlayed, 1);
    // The count of 1 can come back only if the unreadable text was replaced by a good one;
    // otherwise the statistics would begin again at 0.
    game.Restart();
    EXPECT_EQ(game.Get<Statistics>(popups + "/Settings")->counts.timePlayed, 1) << "written afresh with the save";
}

// ---- save codes ----

TEST(SaveCode, ReadsBackWhatItWroteWhateverTheBytesAndTheLineBreaks) {
    // All 256 byte values are laid out, and each text takes the last 6 + n of them and then the
    // first n. The lengths run 6, 8, 10, 12, 14, 16, which covers every remainder of a division by
    // three, and from n = 1 on there is a zero byte inside that must not end the text.
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    for (std::size_t n = 0; n <= 5; ++n) {
        std::string text = bytes.substr(250 - n) + bytes.substr(0, n);
        EXPECT_EQ(SaveCode::Decode(SaveCode::Encode(text, 1)).text, text) << n;
    }
    std::string code = SaveCode::Encode(R"({"cash": 5})", 1);
    // Spaces, a bare line feed and a carriage return with line feed stand before, inside and after
    // the code, as when a message wraps it. Decoding has to pass over all of them.
    std::string wrapped = "  " + code.substr(0, 10) + "\n" + code.substr(10, 7) + "\r\n " + code.substr(17) + "\n";
    SaveCode::Contents contents = SaveCode::Decode(wrapped);
    EXPECT_EQ(contents.text, R"({"cash": 5})");
    EXPECT_EQ(contents.format, 1);
    // The well-known check value of the standard CRC-32 for these nine digits, which pins the
    // polynomial, bit order and final inversion.
    EXPECT_EQ(SaveCode::Crc32("123456789"), 0xCBF43926u);
}

TEST(SaveCode, ExportThenImportOnAnotherDeviceKeepsItsOwnGameAside) {
    std::string code;
    {
        // The inner scope ends the first game before the second begins, because both would set the
        // same ad override and share the single GameManager instance. The code is copied out,
        // since the clipboard goes with its game.
        Played first(SaveWith(ProductionConfig::Small(), 3, 1234));
        first.OpenSettings();
        first->Press(exportButton);
        EXPECT_EQ(first->Text(warningText), "Save code copied to the clipboard");
        code = first->backend.GetClipboardText();
    }
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix. The 1 in it is the format number that Decode reports.
    ASSERT_EQ(code.rfind("CHEF-1-", 0), 0u) << code;

    Played second(SaveWith(ProductionConfig::Small(), 1, 50));
    std::string own = second->SavedText();
    second->backend.SetClipboardText(code);
    second.OpenSettings();
    second->Press(importButton);
    ASSERT_TRUE(Shown(*second, confirmBox));
    EXPECT_EQ(second->database().cash, 50) << "nothing changes before the player agrees";
    second->Press(accept);
    // The new scene is there only after a frame has run, so the scene and its labels are checked
    // after this one.
    second->RunFrames(1);

    EXPECT_EQ(second->database().cash, 1234);
    EXPECT_EQ(GameManager::Instance()->kitchenController.size(), 3u) << "the game scene was loaded afresh";
    EXPECT_EQ(second->Text(cashLabel), "1.2K");
    EXPECT_FALSE(Shown(*second, settingsPanel));
    Database kept = Database::FromText(second->store.GetString(Key("beforeImport")));
    EXPECT_EQ(kept.cash, 50);
    EXPECT_EQ(kept.current().kitchen.size(), 1u);
    EXPECT_EQ(Database::FromText(own).cash, 50);

    // The imported game is what the next start finds, and it saves as usual from here.
    second->Restart();
    EXPECT_EQ(second->database().cash, 1234);
    EXPECT_EQ(Database::FromText(second->store.GetString(Key("beforeImport"))).cash, 50);
}

TEST(SaveCode, AcceptedImportIsNotOverwrittenByTheGameItReplaces) {
    Played first;
    first.OpenSettings();
    first->Press(exportButton);
    std::string code = first->backend.GetClipboardText();
    // The code on the clipboard still holds 1000 cash. After the import the save has to read 1000
    // and the game set aside 777, so either one written over the other would show.
    first->database().cash = 777;   // the game moves on after the code was taken
    first->Press(importButton);
    first->Press(accept);
    first->app->Quit();   // closed before the fresh scene ever ran: its closing save must not win
    EXPECT_EQ(Database::FromText(first->SavedText()).cash, 1000);
    EXPECT_EQ(Database::FromText(first->store.GetString(Key("beforeImport"))).cash, 777);
}

TEST(SaveCode, BadCodesSayWhyAndChangeNothing) {
    Configuration config = ProductionConfig::Small();
    std::string good = SaveCode::Encode(SaveWith(config, 2, 99), 1);
    std::string flipped = good;
    // Picks a letter that surely differs from the one there, well past the "CHEF-1-" prefix, so
    // the code is still recognised and it is the check digits that fail.
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    // The cases get further one by one: nothing there, no prefix, too short, wrong check digits,
    // then well-made codes whose contents fail. "not a game" is no JSON, and {"cash": 1} is JSON
    // but has no restaurant to play. Format 99 gets a notice of its own although the game inside
    // is a good one.
    struct Case {
        std::string code;
        const char* notice;
    } cases[] = {
        {"", "Not a valid save code: there is no save code to read"},
        {"hello there", "Not a valid save code: this is not a Chef Stack save code"},
        {good.substr(0, good.size() - 3), "Not a valid save code: the code is cut short"},
        {flipped, "Not a valid save code: the code is damaged (its check digits do not match)"},
        {SaveCode::Encode("not a game", 1), "Not a valid save code: it holds no game that can be played"},
        {SaveCode::Encode(R"({"cash": 1})", 1), "Not a valid save code: it holds no game that can be played"},
        {SaveCode::Encode(SaveWith(config, 2, 99), 99), "This save code comes from a newer version of Chef Stack"},
    };
    Played game;
    std::string own = game->SavedText();
    game.OpenSettings();
    for (const Case& c : cases) {
        game->backend.SetClipboardText(c.code);
        game->Press(importButton);
        EXPECT_EQ(game->Text(warningText), c.notice) << c.code;
        EXPECT_FALSE(Shown(*game, confirmBox)) << c.code;
        game->RunSeconds(4);   // the notice fades
    }
    EXPECT_EQ(game->SavedText(), own);
    EXPECT_FALSE(game->store.HasKey(Key("beforeImport")));
    EXPECT_EQ(game->database().cash, 1000);

    // A good code the player thinks better of changes nothing either.
    game->backend.SetClipboardText(good);
    game->Press(importButton);
    game->Press(cancel);
    game->RunFrames(2);
    EXPECT_EQ(game->database().cash, 1000);
    EXPECT_FALSE(game->store.HasKey(Key("beforeImport")));
}

// Each game an import replaces is kept, the last five with their times, and any of them comes
// back from the settings panel, the game being played kept in its place.
TEST(SaveCode, EveryReplacedGameIsKeptAndOneComesBackFromTheSettings) {
    Configuration config = ProductionConfig::Small();
    Played game(SaveWith(config, 2, 1));
    // The game starts with 1 cash and the six imports bring 2 to 7, so the games replaced are 1 to
    // 6. Only five are kept, newest first: 6, 5, 4, 3, 2, with 1 dropped.
    for (int cash = 2; cash <= 7; ++cash) {
        game->backend.SetClipboardText(SaveCode::Encode(SaveWith(config, 2, cash), 1));
        game.OpenSettings();
        game->Press(importButton);
        game->Press(accept);
        game->RunFrames(1);
        ASSERT_EQ(game->database().cash, cash);
        // Moves the clock between imports so that each kept game has a later time than the one
        // before; the strict comparison below needs that.
        Clock::Advance(std::chrono::minutes(1));
    }
    auto kept = DataManager::Instance()->ReplacedGames();
    ASSERT_EQ(kept.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Database::FromText(kept[k].text).cash, 6 - k);
        EXPECT_TRUE(Clock::Parse(kept[k].when)) << kept[k].when;
        if (k > 0) {
            EXPECT_GT(*Clock::Parse(kept[k - 1].when), *Clock::Parse(kept[k].when));
        }
    }

    game.OpenSettings();
    game->Press(box + "/Earlier");
    const std::string earlier = "Canvas/Popups/Earlier/Box";
    ASSERT_TRUE(Shown(*game, earlier));
    EXPECT_FALSE(Shown(*game, earlier + "/Empty"));
    // Entry 2 is the third newest, with 6 - 2 = 4 cash. The label shows the first 16 characters of
    // its time.
    EXPECT_EQ(game->Text(earlier + "/Game2/Label"), kept[2].when.substr(0, 16) + ": 4 cash, 2 floors");
    game->Press(earlier + "/Game2");
    EXPECT_EQ(game->Text(confirmText),
              "Bring back the game replaced on " + kept[2].when.substr(0, 16) + "?\nThis game is kept aside.");
    game->Press(accept);
    game->RunFrames(1);
    EXPECT_EQ(game->database().cash, 4);
    std::vector<double> now;
    for (const auto& g : DataManager::Instance()->ReplacedGames()) now.push_back(Database::FromText(g.text).cash);
    // The game brought back leaves the list and the one being played, with 7 cash, goes in at the
    // front, so there are still five and none of the others is lost.
    EXPECT_EQ(now, (std::vector<double>{7, 6, 5, 3, 2}));
    game->Restart();
    EXPECT_EQ(game->database().cash, 4);
}

// A code whose game the store could not keep is refused before the player is asked.
TEST(SaveCode, ACodeTooLargeForTheStoreIsRefusedBeforeAsking) {
    Played game;
    // Fills the store to within 100 bytes of its limit once the game is running, so the imported
    // game cannot fit beside what is there.
    game->store.SetString("filler", std::string(PreferenceStore::maxBytes - 100, 'x'));
    game->backend.SetClipboardText(SaveCode::Encode(SaveWith(ProductionConfig::Small(), 3, 5), 1));
    game.OpenSettings();
    game->Press(importButton);
    EXPECT_EQ(game->Text(warningText), "This save code holds a game too large to be kept on this device");
    EXPECT_FALSE(Shown(*game, confirmBox));
    EXPECT_EQ(game->database().cash, 1000);
}

// A browser may refuse the clipboard, or answer a moment later: the notice tells what
// happened, only once it has.
TEST(SaveCode, ARefusedOrSlowClipboardIsToldAsItIs) {
    Played game;
    game.OpenSettings();
    game->backend.clipboardRefuses = true;
    game->Press(exportButton);
    EXPECT_EQ(game->Text(warningText), "The save code could not be copied");
    game->RunSeconds(4);
    game->Press(importButton);
    EXPECT_EQ(game->Text(warningText), "The clipboard could not be read");
    game->RunSeconds(4);

    game->backend.clipboardRefuses = false;
    game->backend.clipboardAnswersLater = true;
    game->Press(exportButton);
    // The clipboard has been asked but has not answered, and running frames alone must not bring
    // the success notice. AnswerClipboard delivers the reply.
    game->RunFrames(2);
    EXPECT_NE(game->Text(warningText), "Save code copied to the clipboard") << "told before the clipboard answered";
    game->backend.AnswerClipboard();
    EXPECT_EQ(game->Text(warningText), "Save code copied to the clipboard");
    game->RunSeconds(4);
    game->Press(importButton);
    EXPECT_FALSE(Shown(*game, confirmBox));
    game->backend.AnswerClipboard();
    EXPECT_TRUE(Shown(*game, confirmBox)) << "the code read from the clipboard is offered";
    game->Press(cancel);

    // An answer that comes after the game scene was loaded afresh is dropped.
    game->Press(importButton);
    // The restart comes between the question and its answer, so the reply is meant for a scene
    // that is gone and must not open the confirm box in the new one.
    game->Restart();
    game->backend.AnswerClipboard();
    game->RunFrames(2);
    EXPECT_FALSE(Shown(*game, confirmBox));
}

// ---- battery saver ----

TEST(BatterySaver, CapsTheFrameRateAtThirtyAndIsKeptBesideTheSave) {
    Played game;
    EXPECT_EQ(Time::targetFrameRate, 60) << "no key: the game's own rate";
    game.OpenSettings();
    EXPECT_EQ(game->Text(box + "/BatterySaver/Label"), "Battery saver: Off");
    game->Press(box + "/BatterySaver");
    EXPECT_EQ(game->Text(box + "/BatterySaver/Label"), "Battery saver: On");
    EXPECT_EQ(Time::targetFrameRate, 30);
    EXPECT_EQ(game->store.GetInt(Key("batterySaver")), 1);

    game->Restart();
    EXPECT_EQ(Time::targetFrameRate, 30) << "set again after the game manager's own rate";
    game.OpenSettings();
    game->Press(box + "/BatterySaver");
    // The frame rate is a static, so switching the saver off again also restores 60 for whatever
    // test runs next.
    EXPECT_EQ(Time::targetFrameRate, 60);
    EXPECT_EQ(game->SavedText().find("battery"), std::string::npos);
}

TEST(TextSize, StepsThroughThreeSizesAndIsKeptBesideTheSave) {
    Played game;
    game.OpenSettings();
    const std::string button = box + "/TextSize";
    // From 100% the presses go 125, 150, back to 100, then 125. The fourth proves the round begins
    // again and leaves a size other than the default, so the restart below has something to keep.
    for (const char* shown : {"Text size: 125%", "Text size: 150%", "Text size: 100%", "Text size: 125%"}) {
        game->Press(button);
        EXPECT_EQ(game->Text(button + "/Label"), shown);
    }
    EXPECT_EQ(Label::textScale, 1.25f);
    game->Restart();
    EXPECT_EQ(Label::textScale, 1.25f);
    // 133 is none of the three steps, so the start falls back to 100%. That also puts the static
    // scale back to 1 for later tests.
    game->store.SetInt(Key("textSize"), 133);   // no game writes this: the authored size
    game->Restart();
    EXPECT_EQ(Label::textScale, 1.0f);
}
