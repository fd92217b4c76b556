#pragma once
// Owns the saved game: loads it when the game scene is created (or starts and stores a
// new one), and saves it when the game goes to the background, every autosave interval
// of play, and when the game is closed.
#include <string>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Database.h"
#include "platform/PreferenceStore.h"
#include "platform/Singleton.h"

class DataManager : public Singleton<DataManager> {
public:
    DataManager();

    Database database;
    Configuration* configuration = nullptr;

    // Fills `database` from the store. A stored text that cannot be read is kept aside whole,
    // outside the store (PreferenceStore::KeepAside; inside it under "<key>.unreadable" only
    // when that fails), and the previous good version of the store is used, or else a new game.
    void LoadDatabase();
    // Stamps the current restaurant with now and writes the tree under the configured key.
    void SaveDatabase();

    // Where a stored text that could not be read was kept (empty when none this run).
    std::string keptAside;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Bind(FieldBinder& binder) override;

private:
    Coroutine Autosave(double interval);
    PreferenceStore& Store() const;
    void KeepAside(PreferenceStore& store, const std::string& key, const std::string& text, const std::string& problem);
    void MoveKeptAsideKeysOut(PreferenceStore& store, const std::string& key);
    bool loaded = false;
};
