#include "Assets/Scripts/DataManager.h"

#include "Assets/Scripts/CoinItemPool.h"
#include "Assets/Scripts/TuningAsset.h"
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
    if (!configuration) configuration = TuningAsset::Load("config.json");
    LoadDatabase();
}

void DataManager::Start() {
    double interval = Application::Current() ? Application::Current()->settings().autosaveSeconds : 0;
    if (interval > 0) StartCoroutine(Autosave(interval));
}

void DataManager::LoadDatabase() {
    PreferenceStore& store = Store();
    const std::string key = configuration->general.dataName;
    MoveKeptAsideKeysOut(store, key);
    if (!store.HasKey(key)) {
        store.SetString(key, JsonIO::ToText(Database(*configuration)));
        store.Save();
    }
    std::string text = store.GetString(key);
    try {
        database = Database::FromText(text);
        loaded = true;
        return;
    } catch (const JsonIO::Error& e) {
        // Never overwrite the only copy of a player's progress: keep it, then recover.
        KeepAside(store, key, text, e.what());
    }
    std::string source = "a new game";
    Database recovered(*configuration);
    if (auto previous = store.PreviousString(key)) {
        try {
            recovered = Database::FromText(*previous);
            source = "the previous save";
        } catch (const JsonIO::Error& e) {
            Log::Error("the previous save could not be read either (" + std::string(e.what()) + ")");
        }
    }
    Log::Warning("starting from " + source);
    database = std::move(recovered);
    store.SetString(key, JsonIO::ToText(database));
    // The version that held the unreadable save is no version to fall back to: the good one
    // before it stays the previous version.
    store.SaveKeepingPrevious();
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
    if (moved) store.SaveKeepingPrevious();
}

void DataManager::SaveDatabase() {
    if (!loaded) return;  // nothing was loaded: never replace a save with an empty tree
    database.current().dateTime = Clock::NowText();
    // Coins still flying carry cash the player has paid for (or earned): it goes into the
    // save, and the landing that credits it in play is followed by a save of its own.
    const double held = database.cash;
    database.cash += CoinItemPool::InFlight();
    std::string text = JsonIO::ToText(database);
    database.cash = held;
    Store().SetString(configuration->general.dataName, text);
    Store().Save();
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
