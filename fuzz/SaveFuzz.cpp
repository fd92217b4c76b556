// Any text under the save key: either it reads as a game that saves and reads back the same,
// or it is refused with a message, kept aside whole, and the previous good save is played.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/Database.h"
#include "platform/Clock.h"
#include "platform/JsonRecordParser.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace {

// A fault the sanitizers cannot see: stop with the reason, so libFuzzer keeps the input.
void Check(bool ok, const char* what) {
    if (ok) return;
    Log::SetSink(nullptr);
    Log::Error(std::string("SaveFuzz: ") + what);
    std::abort();
}

struct Setup {
    Configuration config = Configuration::Load(CHEF_DATA_DIR "/config.json");
    std::string key = config.general.dataName;
    std::string good;  // an earlier save of a small game, the version the recovery falls back to

    Setup() {
        Clock::Set(Clock::Parse("06/01/2026 12:00:00").value());
        Log::SetSink([](const std::string&, const std::string&) {});
        Database game(config);
        game.cash = 1234.5;
        game.current().kitchen.push_back({3, 0, 12.25});
        good = JsonIO::ToText(game);
    }
};

// The quick reader takes the text only when the careful reader reads it, to the same game.
void QuickAsCareful(const std::string& text) {
    Database quick;
    if (!JsonRecordParser::Read(text, quick)) return;
    Database careful;
    try {
        JsonIO::FromText(text, careful);
    } catch (const JsonIO::Error&) {
        Check(false, "the quick reader took a text the careful reader refuses");
    }
    Check(JsonIO::ToText(quick) == JsonIO::ToText(careful), "the quick and the careful reader read different games");
}

// Reading the text by itself: a game whose saved text reads back to the same text, or an
// error that says something. The text written straight is the text of the game's JSON tree.
bool ReadsAsGame(const std::string& text, std::string& saved) {
    QuickAsCareful(text);
    try {
        Database read = Database::FromText(text);
        saved = JsonIO::ToText(read);
        Check(saved == JsonIO::Write(read).dump(), "the saved text differs from the dump of the game's tree");
    } catch (const JsonIO::Error& e) {
        Check(std::string(e.what()).size() > 0, "a refused save gives no message");
        return false;
    }
    std::string again;
    try {
        again = JsonIO::ToText(Database::FromText(saved));
    } catch (const JsonIO::Error&) {
        Check(false, "a game read from a save writes a text it cannot read back");
    }
    Check(again == saved, "save -> load -> save changes the text");
    return true;
}

// The game starting on a store that holds the text, with a good save as its previous version.
void Recovers(const Setup& setup, const std::string& text, bool readable, const std::string& saved) {
    MemoryPreferenceStore store;
    PreferenceStore::SetCurrent(&store);
    store.SetString(setup.key, setup.good);
    store.Save();
    store.SetString(setup.key, text);
    store.Save();

    DataManager manager;
    manager.configuration = const_cast<Configuration*>(&setup.config);
    manager.LoadDatabase();
    std::string playing = JsonIO::ToText(manager.database);
    if (readable) {
        Check(playing == saved, "a readable save is not what the game plays");
        Check(store.GetString(setup.key) == text, "a readable save was rewritten at start");
        Check(store.keptAside.empty(), "a readable save was kept aside");
    } else {
        Check(store.keptAside.size() == 1 && store.keptAside.begin()->second == text,
              "an unreadable save was not kept aside whole");
        Check(!store.HasKey(setup.key + ".unreadable"), "an unreadable save is still inside the store");
        Check(playing == setup.good, "an unreadable save did not fall back to the previous good one");
        Check(store.GetString(setup.key) == setup.good, "the recovered game was not stored");
    }
    PreferenceStore::SetCurrent(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string saved;
    bool readable = ReadsAsGame(text, saved);
    Recovers(setup, text, readable, saved);
    return 0;
}
