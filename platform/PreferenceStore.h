#pragma once
// The key-value preference store: texts and integers under string keys.
// FilePreferenceStore keeps one file per application and replaces it atomically on Save,
// keeping the version before it beside it; MemoryPreferenceStore is for tests.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    bool HasKey(const std::string& key) const { return values.count(key) != 0; }
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    std::vector<std::string> Keys() const;

    // Makes every change so far durable. False (and a log line) when it could not be written;
    // saveProblem() then says why.
    virtual bool Save() = 0;
    // The same, but the version before stays the one kept now: for replacing a store whose
    // current text is not worth falling back to (a save that could not be read).
    virtual bool SaveKeepingPrevious() = 0;
    // Keeps `text`, a value of `key` that could not be used, whole and outside the store under a
    // name of its own, so that it neither weighs on every later save nor is ever dropped.
    // Returns where it went; none (and a log line) when it could not be kept.
    virtual std::optional<std::string> KeepAside(const std::string& key, const std::string& text) = 0;
    // The text under `key` in the version of the store before the last durable one, if any:
    // what the game falls back to when the current text cannot be read.
    virtual std::optional<std::string> PreviousString(const std::string& key) const = 0;
    // The integer under `key` in that same version, if any.
    virtual std::optional<int> PreviousInt(const std::string& key) const = 0;

    // The largest store a file store writes or reads (64 MiB).
    static constexpr std::size_t maxBytes = 64u * 1024u * 1024u;

    // Why the last Save or SaveKeepingPrevious failed, in words for the player (for instance
    // "the folder '/home/a/.local/share/ChefStack' cannot be written (Read-only file system)");
    // empty after one that worked. A store refuses a write by returning Refuse(why) and
    // reports a write that worked with Accept(); the game tells the player from there.
    const std::string& saveProblem() const { return problem; }
    // Where a store that could not be read at opening was kept aside (empty when none), and
    // whether the version before it is what was opened instead: the game tells the player.
    const std::string& setAsideAtOpening() const { return keptAtOpening; }
    bool openedFromPrevious() const { return fromPrevious; }

    // The store the game uses (set by the application or a test).
    static PreferenceStore* Current();
    static void SetCurrent(PreferenceStore* store);

    // The whole store as one JSON text, and back (false when the text is not a store).
    std::string Serialize() const;
    bool Deserialize(const std::string& text);

protected:
    using Value = std::variant<std::string, int>;
    using Values = std::map<std::string, Value>;
    Values values;
    std::string keptAtOpening;
    bool fromPrevious = false;

    bool Refuse(std::string why) {
        problem = why.empty() ? "the save could not be written" : std::move(why);
        return false;
    }
    bool Accept() {
        problem.clear();
        return true;
    }

    // The text under `key` in a set of values; none when absent or an integer.
    static std::optional<std::string> TextIn(const Values& from, const std::string& key);
    static std::optional<int> IntIn(const Values& from, const std::string& key);
    // The JSON text of a set of values, and back (false, `into` untouched, when it is not a store).
    static std::string ToText(const Values& from);
    static bool FromText(const std::string& text, Values& into);

private:
    std::string problem;
};

class MemoryPreferenceStore : public PreferenceStore {
public:
    bool Save() override;
    bool SaveKeepingPrevious() override;
    std::optional<std::string> KeepAside(const std::string& key, const std::string& text) override;
    std::optional<std::string> PreviousString(const std::string& key) const override;
    std::optional<int> PreviousInt(const std::string& key) const override;
    int saveCount = 0;
    // Tests: while not empty, every save is refused with this reason and nothing is kept.
    std::string refuseWith;
    // What KeepAside kept: "<key>.unreadable", then "<key>.unreadable.2" and on.
    std::map<std::string, std::string> keptAside;

private:
    Values previous;
    Values saved;
};

class FilePreferenceStore : public PreferenceStore {
public:
    // Opens (or starts) the store in `folder`, creating the folder when needed, and holds the
    // folder for itself until it is closed. A store file that cannot be read is set aside under
    // a new name with a log line, and the previous version is used when there is one. When
    // another store (another game) holds the folder, this one reads it but never writes.
    explicit FilePreferenceStore(std::string folder, std::string fileName = "prefs.json");
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

    bool Save() override;
    bool SaveKeepingPrevious() override;
    // A file beside the store: "<store file>.<key>.unreadable-<local time>[-n]".
    std::optional<std::string> KeepAside(const std::string& key, const std::string& text) override;
    std::optional<std::string> PreviousString(const std::string& key) const override;
    std::optional<int> PreviousInt(const std::string& key) const override;

    // True when the folder is not this store's to write: another store (another game) held it
    // at opening, or it could not be opened or locked at all (lockProblem() says why). Nothing
    // is written then and Save fails; the game does not play on such a store.
    bool readOnly() const { return heldElsewhere || !lockFailure.empty(); }
    bool heldByAnother() const { return heldElsewhere; }
    const std::string& lockProblem() const { return lockFailure; }
    std::string filePath() const;
    std::string previousPath() const;

private:
    enum class ReadResult { Missing, Unreadable, Read };

    std::string folder;
    std::string fileName;
    int folderLock = -1;             // the folder, opened and locked for this store's whole life;
                                     // every file is named relative to it, so a rename of the
                                     // folder while the game plays takes the saves along
    bool heldElsewhere = false;
    std::string lockFailure;         // why the folder could not be held, when it could not
    Values previousValues;
    Values fileValues;               // what the store file holds now: the previous version after a Save
    bool unreadableInPlace = false;  // an unreadable file that could not be moved aside: never save over it

    // Opening: the folder's lock, then the file, else the previous version; an unreadable one
    // is moved aside, and temporary files that a killed writer left are removed.
    void Lock();
    void Load();
    // Where names are taken: the held folder, or (read-only) the folder's path; a file's name
    // for that, and its whole path for messages.
    int Dir() const;
    std::string Name(const std::string& leaf) const;
    std::string Whole(const std::string& leaf) const;
    void RemoveLeftTemporaries() const;
    ReadResult Read(const std::string& path, Values& into, std::string& problem) const;
    // Where the file went; none when it could not be moved.
    std::optional<std::string> SetAside(const std::string& path, const std::string& problem);

    // Saving: each step leaves a complete store file in place.
    bool Write(bool keepPrevious);
    // Each returns 0 or the errno of its failure.
    int KeepCurrentAsPrevious(bool& kept) const;
    int SyncFolder() const;
};
