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
        // A text kept aside by an earlier start stays too: the first free name is used.
        keptAsideKey = key + ".unreadable";
        for (int n = 2; store.HasKey(keptAsideKey); ++n) keptAsideKey = key + ".unreadable." + std::to_string(n);
        store.SetString(keptAsideKey, text);
        Log::Error("the saved game could not be read (" + std::string(e.what()) + "); it was kept under '" +
                   keptAsideKey + "'");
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
    store.Save();
    loaded = true;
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
