#include "Assets/Scripts/DataManager.h"

#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/SaveNotice.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Numbers.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/FieldBinder.h"
#include "platform/Log.h"

DataManager::DataManager() = default;

void DataManager::Bind(FieldBinder& b) {
    std::string asset = "config.json";
    b("configuration", asset);
    if (b.mode() == FieldBinder::Mode::Read) configuration = TuningAsset::Load(asset);
}

PreferenceStore& DataManager::Store() const { return *PreferenceStore::Current(); }

void DataManager::Awake() {
    lastStored = Clock::Now();
    if (!configuration) configuration = TuningAsset::Load("config.json");
    LoadDatabase();
}

void DataManager::Start() {
    double interval = Application::Current() ? Application::Current()->settings().autosaveSeconds : 0;
    if (interval > 0) StartCoroutine(Autosave(interval));
    // The player is told, not only the log: otherwise a lost day's play looks like the game's doing.
    if (!Notification::instance) return;
    if (!keptAside.empty()) {
        Notification::instance->Warning(std::string("Your save could not be read and was kept aside. ") +
                                        (fromPrevious ? "Playing the one before it." : "A new game has started."));
    } else if (!Store().setAsideAtOpening().empty()) {
        Notification::instance->Warning("Your saved game could not be read and was kept aside as '" +
                                        Store().setAsideAtOpening() + "'. " +
                                        (Store().openedFromPrevious() ? "Playing the one before it." : "A new game has started."));
    }
}

std::string DataManager::FormatKey() const { return configuration->general.dataName + ".format"; }

void DataManager::Put(const std::string& text) {
    Store().SetString(configuration->general.dataName, text);
    Store().SetInt(FormatKey(), Database::formatVersion);
}

int DataManager::FormatOf(std::optional<int> stored) const {
    if (!stored) return 1;  // saves from before the format was kept
    if (*stored > Database::formatVersion)
        throw NewerSaveError("this saved game was made by a newer version of Chef Stack (save format " +
                             std::to_string(*stored) + "; this version reads up to format " +
                             std::to_string(Database::formatVersion) +
                             "). It was left as it is: update the game to go on playing.");
    if (*stored < 1) throw JsonIO::Error(FormatKey(), "no save has format " + std::to_string(*stored));
    return *stored;
}

void DataManager::LoadDatabase() {
    PreferenceStore& store = Store();
    const std::string key = configuration->general.dataName;
    if (!store.HasKey(key)) {
        Put(JsonIO::ToText(Database(*configuration)));
        Commit();
    }
    std::string text = store.GetString(key);
    try {
        std::optional<int> stored;
        if (store.HasKey(FormatKey())) stored = store.GetInt(FormatKey(), 0);  // 0: not a number
        database = Database::FromText(text, FormatOf(stored));
        MoveKeptAsideKeysOut(store, key);  // only once the save is known to be this game's to write
        loaded = true;
        return;
    } catch (const NewerSaveError& e) {
        // Never let an older game replace a newer one's save: touch nothing and stop.
        Log::Error(e.what());
        throw;
    } catch (const JsonIO::Error& e) {
        // A newer game's version before stops this game before it writes anything at all.
        if (auto format = store.PreviousInt(FormatKey());
            store.PreviousString(key) && format && *format > Database::formatVersion) {
            try {
                FormatOf(format);
            } catch (const NewerSaveError& newer) {
                Log::Error(newer.what());
                throw;
            }
        }
        // Never overwrite the only copy of a player's progress: keep it, then recover.
        KeepAside(store, key, text, e.what());
    }
    std::string source = "a new game";
    Database recovered(*configuration);
    if (auto previous = store.PreviousString(key)) {
        try {
            recovered = Database::FromText(*previous, FormatOf(store.PreviousInt(FormatKey())));
            source = "the previous save";
            fromPrevious = true;
        } catch (const NewerSaveError& e) {
            Log::Error(e.what());
            throw;
        } catch (const JsonIO::Error& e) {
            Log::Error("the previous save could not be read either (" + std::string(e.what()) + ")");
        }
    }
    Log::Warning("starting from " + source);
    database = std::move(recovered);
    MoveKeptAsideKeysOut(store, key);
    Put(JsonIO::ToText(database));
    // The version that held the unreadable save is no version to fall back to: the good one
    // before it stays the previous version.
    Commit(true);
    loaded = true;
}

void DataManager::KeepAside(PreferenceStore& store, const std::string& key, const std::string& text,
                            const std::string& problem) {
    if (auto kept = store.KeepAside(key, text)) {
        keptAside = *kept;
        Log::Error("the saved game could not be read (" + problem + "); it was kept as '" + keptAside + "'");
        return;
    }
    // Nowhere else to keep it: it stays inside the store, under the first free key.
    keptAside = key + ".unreadable";
    for (int n = 2; store.HasKey(keptAside); ++n) keptAside = key + ".unreadable." + std::to_string(n);
    store.SetString(keptAside, text);
    Log::Error("the saved game could not be read (" + problem + "); it was kept under '" + keptAside + "'");
}

void DataManager::MoveKeptAsideKeysOut(PreferenceStore& store, const std::string& key) {
    // Earlier versions kept unreadable saves inside the store, where every save rewrote them.
    bool moved = false;
    for (const std::string& name : store.Keys()) {
        if (name.rfind(key + ".unreadable", 0) != 0) continue;
        auto kept = store.KeepAside(key, store.GetString(name));
        if (!kept) continue;  // stays where it is until it can be kept
        Log::Warning("the unreadable save under '" + name + "' now lives in '" + *kept + "'");
        store.DeleteKey(name);
        moved = true;
    }
    if (moved) Commit(true);
}

std::string DataManager::SnapshotText() {
    // The stamp never moves back: with the clock set back and then right again, the absence
    // up to the stamp was paid already.
    database.current().dateTime = GameUtilities::DateTime::Stamp(database.current().dateTime);
    // Coins still flying carry cash the player has paid for (or earned): it goes into the
    // save, and the landing that credits it in play is followed by a save of its own.
    const double held = database.cash;
    database.cash = Numbers::Capped(database.cash + (cashInFlight ? cashInFlight() : 0.0));
    std::string text = JsonIO::ToText(database);
    database.cash = held;
    return text;
}

void DataManager::SaveDatabase() {
    if (!loaded || wasReplaced) return;  // never replace a save with an empty tree, or an imported one
    onSave.Invoke();
    Put(SnapshotText());
    Clock::TimePoint moment = Clock::Now();
    if (Commit()) lastStored = moment;
}

bool DataManager::Commit(bool keepPrevious) {
    PreferenceStore& store = Store();
    bool saved = keepPrevious ? store.SaveKeepingPrevious() : store.Save();
    std::string now = saved ? std::string() : store.saveProblem();
    if (!saved && now.empty()) now = "the save could not be written";
    if (now != failing) {
        failing = now;
        if (SaveNotice::instance) SaveNotice::instance->Refresh();
    }
    return saved;
}

std::string DataManager::BeforeImportKey() const { return configuration->general.dataName + ".beforeImport"; }

std::string DataManager::ReplacedKey(int slot) const {
    return slot == 0 ? BeforeImportKey() : BeforeImportKey() + "." + std::to_string(slot + 1);
}

std::vector<DataManager::ReplacedGame> DataManager::ReplacedGames() const {
    std::vector<ReplacedGame> games;
    PreferenceStore& store = Store();
    for (int slot = 0; slot < keptGames; ++slot) {
        std::string key = ReplacedKey(slot);
        if (!store.HasKey(key)) break;
        games.push_back({store.GetString(key), store.GetInt(key + ".format", 1), store.GetString(key + ".time")});
    }
    return games;
}

void DataManager::PutReplaced(const std::vector<ReplacedGame>& games) {
    PreferenceStore& store = Store();
    for (int slot = 0; slot < keptGames; ++slot) {
        std::string key = ReplacedKey(slot);
        if (slot < static_cast<int>(games.size())) {
            store.SetString(key, games[slot].text);
            store.SetInt(key + ".format", games[slot].format);
            store.SetString(key + ".time", games[slot].when);
        } else {
            for (const std::string& name : {key, key + ".format", key + ".time"}) store.DeleteKey(name);
        }
    }
}

namespace {
// The game counts as seen just now: the time since its stamp (an export, a replacement) is
// no absence, so nothing is paid for it and every timer stands where it stood.
void SeenNow(Database& game) {
    const Clock::TimePoint now = Clock::Now();
    for (Restaurant& place : game.restaurant) {
        auto stamp = Clock::Parse(place.dateTime);
        place.dateTime = Clock::ToText(now);
        if (!stamp || *stamp >= now) continue;
        auto shift = std::chrono::duration_cast<std::chrono::seconds>(now - *stamp);
        for (ManagerProfile& manager : place.profile)
            if (auto began = Clock::Parse(manager.lastActive)) manager.lastActive = Clock::ToText(*began + shift);
    }
}
}  // namespace

bool DataManager::Install(Database game, const std::vector<ReplacedGame>& games) {
    PreferenceStore& store = Store();
    const std::string undo = store.Serialize();
    SeenNow(game);
    Put(JsonIO::ToText(game));
    // The oldest replaced games give way when all of them would not fit the store.
    std::vector<ReplacedGame> kept = games;
    PutReplaced(kept);
    while (kept.size() > 1 && store.Serialize().size() > PreferenceStore::maxBytes) {
        kept.pop_back();
        PutReplaced(kept);
    }
    if (!Commit()) {
        store.Deserialize(undo);   // the game being played goes on, as the store still has it
        return false;
    }
    wasReplaced = true;
    return true;
}

bool DataManager::ReplaceWith(const Database& imported) {
    if (!loaded || wasReplaced) return false;
    onSave.Invoke();
    std::vector<ReplacedGame> games = ReplacedGames();
    games.insert(games.begin(), {SnapshotText(), Database::formatVersion, Clock::NowText()});
    if (games.size() > static_cast<std::size_t>(keptGames)) games.resize(keptGames);
    return Install(imported, games);
}

bool DataManager::BringBack(int index) {
    if (!loaded || wasReplaced) return false;
    std::vector<ReplacedGame> games = ReplacedGames();
    if (index < 0 || index >= static_cast<int>(games.size())) return false;
    Database chosen = Database::FromText(games[index].text, FormatOf(games[index].format));
    onSave.Invoke();
    games.erase(games.begin() + index);
    games.insert(games.begin(), {SnapshotText(), Database::formatVersion, Clock::NowText()});
    return Install(std::move(chosen), games);
}

Coroutine DataManager::Autosave(double interval) {
    while (true) {
        co_await WaitForSeconds(interval);
        SaveDatabase();
    }
}

void DataManager::OnApplicationPause(bool paused) {
    if (paused) SaveDatabase();
}

void DataManager::OnApplicationQuit() { SaveDatabase(); }
