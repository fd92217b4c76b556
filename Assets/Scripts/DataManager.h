#pragma once
// Owns the saved game: loads it when the game scene is created (or starts and stores a
// new one), and saves it when the game goes to the background, every autosave interval
// of play, and when the game is closed.
#include <functional>
#include <optional>
#include <vector>
#include <stdexcept>
#include <string>

#include "Assets/Scripts/Configuration.h"
#include "Assets/Scripts/Database.h"
#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/PreferenceStore.h"
#include "platform/Singleton.h"

class DataManager : public Singleton<DataManager> {
public:
    DataManager();

    Database database;
    Configuration* configuration = nullptr;

    // A save made by a newer version of the game than this one: it is left as it is, and the
    // game does not start (what() is the message for the player).
    class NewerSaveError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Fills `database` from the store. A stored text that cannot be read is kept aside whole,
    // outside the store (PreferenceStore::KeepAside; inside it under "<key>.unreadable" only
    // when that fails), and the previous good version of the store is used, or else a new game.
    // Throws NewerSaveError, writing nothing, when the save's format is newer than
    // Database::formatVersion.
    void LoadDatabase();
    // Stamps the current restaurant with now and writes the tree under the configured key.
    void SaveDatabase();

    // Raised by every save just before the tree is written, so what lives beside the save
    // (the statistics) is made durable with it.
    Event<> onSave;

    // The text a save made now would write (it stamps the restaurant with now).
    std::string SnapshotText();
    // Replaces the saved game with `imported`: the game being played joins the replaced games
    // (the newest under BeforeImportKey(), its format and the moment beside it), the imported
    // one is written and made durable, counted as seen just now (its time since the export
    // pays nothing and runs no timer), and from then on this scene saves nothing, so the game
    // scene can be loaded afresh from it. False, and the store as it was, when it could not
    // be made durable (saveProblem() says why).
    bool ReplaceWith(const Database& imported);
    std::string BeforeImportKey() const;
    bool replaced() const { return wasReplaced; }

    // Cash the player has been paid that the record does not hold yet (coins still flying,
    // the coin pool sets it); a save counts it in. None while unset.
    static inline std::function<double()> cashInFlight;

    // The games imports replaced, newest first: the last keptGames of them, each restorable.
    static constexpr int keptGames = 5;
    struct ReplacedGame {
        std::string text;   // the saved game's text
        int format = 1;
        std::string when;   // local date-time text of its replacement ("" for one kept before times were)
    };
    std::vector<ReplacedGame> ReplacedGames() const;
    // Brings back replaced game `index` in place of the game being played, which joins the
    // replaced games; as ReplaceWith for the rest. Throws JsonIO::Error (nothing changed) when
    // that game cannot be read, NewerSaveError when it is of a newer format.
    bool BringBack(int index);

    // Makes every change in the store durable (SaveKeepingPrevious when `keepPrevious`) and
    // keeps count of what the store answered: every save of the game goes through here, so
    // the save-failure notice shows while saves fail and goes when one works again.
    bool Commit(bool keepPrevious = false);
    // Why saving fails now (empty while saves work), and the moment of the last state the store
    // holds: the game as loaded, or as saved last.
    const std::string& saveProblem() const { return failing; }
    Clock::TimePoint storedAt() const { return lastStored; }

    // Where a stored text that could not be read was kept (empty when none this run).
    std::string keptAside;

    // The key beside the save that holds its format (Database::formatVersion when it was
    // written); a save without it is of format 1.
    std::string FormatKey() const;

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
    // The key of replaced game `slot` (0 the newest), and writing the whole list back.
    std::string ReplacedKey(int slot) const;
    void PutReplaced(const std::vector<ReplacedGame>& games);
    // Writes `game` (seen now) as the save, keeping `games` as the replaced ones; the store is
    // put back as it was when that cannot be made durable.
    bool Install(Database game, const std::vector<ReplacedGame>& games);
    // Stores `text` as the save, with this game's format beside it (made durable by Save).
    void Put(const std::string& text);
    // The format of a stored save from the value under FormatKey (none: format 1). Throws
    // NewerSaveError for a format this game does not know yet, JsonIO::Error for a value
    // no game writes.
    int FormatOf(std::optional<int> stored) const;
    bool loaded = false;
    bool wasReplaced = false;
    bool startedNew = false;     // the store held no game
    bool fromPrevious = false;   // an unreadable save was replaced by the version before it
    std::string failing;
    Clock::TimePoint lastStored = Clock::Now();
};
