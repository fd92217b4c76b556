#include "platform/PreferenceStore.h"

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <csignal>
#include <cctype>
#include <climits>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace {

using Json = nlohmann::ordered_json;

std::atomic<PreferenceStore*> current{nullptr};

// No store of this game comes near this; a bigger file is damage or mischief, and reading
// it would hold the whole of it in memory at once.
constexpr std::size_t maxStoreBytes = PreferenceStore::maxBytes;

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

void Fail(const std::string& what, const std::string& path, int error) {
    Log::Error("preferences: could not " + what + " '" + path + "': " + ErrorText(error));
}

// What stopped a write, in the player's words.
std::string Trouble(int error, const std::string& folder, const std::string& path) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return "the folder '" + folder + "' cannot be written (" + ErrorText(error) + ")";
    case ENOSPC:
    case EDQUOT: return "the disk holding '" + folder + "' is full";
    case EFBIG: return "the save is larger than this system lets a file be";
    default: return "'" + path + "' could not be written (" + ErrorText(error) + ")";
    }
}

// ---- whole-file reading and writing; each returns 0 or the errno of the failure ----

int WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// A new file beside `base` for this writer alone: "<base>.tmp-<process>-<n>". It is created
// here and must not exist yet, and a link planted at the name is never followed: whatever
// stands there is left alone and the next name is tried.
// Every name here is taken in the folder `dir` (a descriptor of the store's folder, or
// AT_FDCWD with a whole path): the holder goes on working in the folder it opened and locked,
// also when the folder is renamed under it.
int CreateTemporary(int dir, const std::string& base, std::string& path, int& fd) {
    static std::atomic<unsigned> next{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(next.fetch_add(1) + 1);
        fd = ::openat(dir, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Writes `text` into a new temporary file beside `base` and flushes it to the disk; `path`
// names it. Nothing is left behind on a failure.
int WriteTemporaryDurably(int dir, const std::string& base, const std::string& text, std::string& path) {
    int fd = -1;
    if (int error = CreateTemporary(dir, base, path, fd); error != 0) return error;
    int error = WriteAll(fd, text);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlinkat(dir, path.c_str(), 0);
    return error;
}

// True for the names of temporary files of the store file `fileName`: "<...>.tmp-<process>-<n>"
// (or "-l<n>"), also those of older versions of the game (".tmp", ".prev.tmp"). Nothing else
// beside the store matches, whatever its name holds.
bool IsTemporaryOf(const std::string& name, const std::string& fileName) {
    if (name.rfind(fileName + ".", 0) != 0) return false;
    if (name == fileName + ".tmp" || name == fileName + ".prev.tmp") return true;
    std::size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at < fileName.size()) return false;
    std::string tail = name.substr(at + 5);  // "<process>-<n>"
    std::size_t dash = tail.find('-');
    if (dash == std::string::npos || dash == 0) return false;
    auto digits = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    std::string count = tail.substr(dash + 1);
    if (!count.empty() && count[0] == 'l') count.erase(0, 1);
    return digits(tail.substr(0, dash)) && digits(count);
}

int SyncExisting(int dir, const std::string& path) {
    int fd = ::openat(dir, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Reads a regular file of at most maxStoreBytes; EFBIG when it is larger.
int ReadAll(int fd, std::string& text) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EISDIR;
    if (static_cast<std::uintmax_t>(info.st_size) > maxStoreBytes) return EFBIG;
    text.clear();
    char buffer[65536];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        // The file may grow while it is read; the limit holds all the same.
        if (text.size() + static_cast<std::size_t>(got) > maxStoreBytes) return EFBIG;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

int ReadFile(int dir, const std::string& path, std::string& text) {
    // Not blocking: a named pipe put in the file's place must not hold the game up; it is
    // refused as soon as it is seen not to be a regular file.
    int fd = ::openat(dir, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ReadAll(fd, text);
    ::close(fd);
    return error;
}

bool Exists(int dir, const std::string& path) {
    struct stat info {};
    return ::fstatat(dir, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// "20260601-120000": when a damaged store was found, in the local time of the player.
std::string LocalStamp() {
    std::time_t seconds = std::chrono::system_clock::to_time_t(Clock::Now());
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "unknown";
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Reads a store text event by event, straight into its values: an object of entries, each
// {"text": "..."} or {"int": n} and nothing else. Anything other than that shape stops the
// reading where it shows, so neither nesting nor long lists ever get built up in memory.
class StoreReader : public nlohmann::json_sax<Json> {
public:
    using Values = std::map<std::string, std::variant<std::string, int>>;
    explicit StoreReader(Values& into) : into(into) {}

    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool number_integer(number_integer_t n) override { return Number(n >= INT_MIN && n <= INT_MAX, n); }
    bool number_unsigned(number_unsigned_t n) override {
        return Number(n <= static_cast<number_unsigned_t>(INT_MAX), static_cast<long long>(n));
    }
    bool number_float(number_float_t, const string_t&) override { return false; }
    bool string(string_t& text) override {
        if (depth != 2 || field != "text" || haveValue) return false;
        value = std::move(text);
        haveValue = true;
        return true;
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        if (depth == 0 && !done) {
            depth = 1;
            return true;
        }
        if (depth != 1 || !haveKey) return false;
        depth = 2;
        field.clear();
        haveValue = false;
        return true;
    }
    bool key(string_t& name) override {
        if (depth == 1) {
            entryKey = std::move(name);
            haveKey = true;
            return true;
        }
        if (depth != 2 || !field.empty() || (name != "text" && name != "int")) return false;
        field = std::move(name);
        return true;
    }
    bool end_object() override {
        if (depth == 2) {
            if (!haveValue) return false;
            into[entryKey] = std::move(value);
            haveKey = false;
            depth = 1;
            return true;
        }
        depth = 0;
        done = true;
        return true;
    }
    bool start_array(std::size_t) override { return false; }
    bool end_array() override { return false; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    bool complete() const { return done; }

private:
    bool Number(bool inRange, long long n) {
        if (depth != 2 || field != "int" || haveValue || !inRange) return false;
        value = static_cast<int>(n);
        haveValue = true;
        return true;
    }

    Values& into;
    int depth = 0;
    bool done = false;
    bool haveKey = false;
    bool haveValue = false;
    std::string entryKey;
    std::string field;
    std::variant<std::string, int> value;
};

}  // namespace

// ---- values ----

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    return TextIn(values, key).value_or(fallback);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) { values[key] = value; }

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto found = values.find(key);
    if (found == values.end()) return fallback;
    const auto* number = std::get_if<int>(&found->second);
    return number ? *number : fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) { values[key] = value; }

void PreferenceStore::DeleteKey(const std::string& key) { values.erase(key); }

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : values) keys.push_back(entry.first);
    return keys;
}

std::optional<std::string> PreferenceStore::TextIn(const Values& from, const std::string& key) {
    auto found = from.find(key);
    if (found == from.end()) return std::nullopt;
    const auto* text = std::get_if<std::string>(&found->second);
    if (!text) return std::nullopt;
    return *text;
}

std::optional<int> PreferenceStore::IntIn(const Values& from, const std::string& key) {
    auto found = from.find(key);
    if (found == from.end()) return std::nullopt;
    const auto* number = std::get_if<int>(&found->second);
    if (!number) return std::nullopt;
    return *number;
}

// ---- the store in use ----

PreferenceStore* PreferenceStore::Current() { return current.load(); }

void PreferenceStore::SetCurrent(PreferenceStore* store) { current.store(store); }

// ---- JSON text ----

std::string PreferenceStore::Serialize() const { return ToText(values); }

bool PreferenceStore::Deserialize(const std::string& text) { return FromText(text, values); }

std::string PreferenceStore::ToText(const Values& from) {
    Json out = Json::object();
    for (const auto& [key, value] : from) {
        Json entry = Json::object();
        if (const auto* text = std::get_if<std::string>(&value))
            entry["text"] = *text;
        else
            entry["int"] = std::get<int>(value);
        out[key] = std::move(entry);
    }
    return out.dump(2);
}

bool PreferenceStore::FromText(const std::string& text, Values& into) {
    Values read;
    StoreReader reader(read);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, /*strict*/ true);
    } catch (const nlohmann::json::exception&) {
        ok = false;
    }
    if (!ok || !reader.complete()) return false;
    into = std::move(read);
    return true;
}

// ---- in memory ----

bool MemoryPreferenceStore::Save() {
    if (!refuseWith.empty()) return Refuse(refuseWith);
    previous = saved;
    saved = values;
    ++saveCount;
    return Accept();
}

bool MemoryPreferenceStore::SaveKeepingPrevious() {
    if (!refuseWith.empty()) return Refuse(refuseWith);
    saved = values;
    ++saveCount;
    return Accept();
}

std::optional<std::string> MemoryPreferenceStore::KeepAside(const std::string& key, const std::string& text) {
    std::string name = key + ".unreadable";
    for (int n = 2; keptAside.count(name); ++n) name = key + ".unreadable." + std::to_string(n);
    keptAside[name] = text;
    return name;
}

std::optional<std::string> MemoryPreferenceStore::PreviousString(const std::string& key) const { return TextIn(previous, key); }
std::optional<int> MemoryPreferenceStore::PreviousInt(const std::string& key) const { return IntIn(previous, key); }

// ---- in a file ----

FilePreferenceStore::FilePreferenceStore(std::string folder, std::string fileName)
    : folder(folder.empty() ? "." : std::move(folder)), fileName(std::move(fileName)) {
    // A limit on the size of files (ulimit -f) must refuse a save, not end the game: with the
    // signal ignored the write that goes past it fails with EFBIG, which the save reports.
    std::signal(SIGXFSZ, SIG_IGN);
    std::error_code error;
    std::filesystem::create_directories(this->folder, error);
    if (error) Log::Error("preferences: could not create the folder '" + this->folder + "': " + error.message());
    Lock();
    Load();
}

FilePreferenceStore::~FilePreferenceStore() {
    if (folderLock >= 0) ::close(folderLock);  // lets the next game in
}

std::string FilePreferenceStore::filePath() const { return (std::filesystem::path(folder) / fileName).string(); }

std::string FilePreferenceStore::previousPath() const { return filePath() + ".prev"; }

std::optional<std::string> FilePreferenceStore::PreviousString(const std::string& key) const { return TextIn(previousValues, key); }
std::optional<int> FilePreferenceStore::PreviousInt(const std::string& key) const { return IntIn(previousValues, key); }

void FilePreferenceStore::Lock() {
    // One writer per folder for as long as it runs: two games saving into one folder would
    // put each other's files in place. The lock goes with the process, also when it is killed.
    // A folder that cannot be held refuses the game, with the reason: a game playing without
    // the lock would not notice a second one on the same folder.
    folderLock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = folderLock < 0 ? errno : (::flock(folderLock, LOCK_EX | LOCK_NB) == 0 ? 0 : errno);
    if (error == 0) return;
    if (folderLock >= 0) ::close(folderLock);
    folderLock = -1;
    if (error == EWOULDBLOCK) {
        heldElsewhere = true;
        Log::Error("preferences: another game is already using the folder '" + folder +
                   "'; it is opened read-only and nothing will be saved");
        return;
    }
    lockFailure = "the folder '" + folder + "' cannot be " + (folderLock < 0 && error != ENOLCK ? "opened" : "locked") +
                  " (" + ErrorText(error) + ")";
    Log::Error("preferences: " + lockFailure + "; it is opened read-only and nothing will be saved");
}

int FilePreferenceStore::Dir() const { return folderLock >= 0 ? folderLock : AT_FDCWD; }

std::string FilePreferenceStore::Name(const std::string& leaf) const {
    return folderLock >= 0 ? leaf : (std::filesystem::path(folder) / leaf).string();
}

std::string FilePreferenceStore::Whole(const std::string& leaf) const { return (std::filesystem::path(folder) / leaf).string(); }

void FilePreferenceStore::Load() {
    if (folderLock >= 0) RemoveLeftTemporaries();
    std::string problem;
    const std::string previousName = fileName + ".prev";
    ReadResult file = Read(fileName, fileValues, problem);
    if (file == ReadResult::Read) {
        values = fileValues;
    } else if (file == ReadResult::Unreadable) {
        std::optional<std::string> aside;
        if (folderLock >= 0) aside = SetAside(fileName, problem);
        if (aside)
            keptAtOpening = *aside;
        else
            unreadableInPlace = true;
    }

    ReadResult previous = Read(previousName, previousValues, problem);
    if (previous == ReadResult::Unreadable && (folderLock < 0 || !SetAside(previousName, problem)))
        unreadableInPlace = true;
    if (file == ReadResult::Read) return;
    if (previous == ReadResult::Read) {
        values = previousValues;
        fromPrevious = file == ReadResult::Unreadable;
        Log::Warning("preferences: using the previous version '" + previousPath() + "'");
    } else if (file == ReadResult::Unreadable) {
        Log::Error("preferences: no readable previous version either; starting with empty preferences");
    }
}

void FilePreferenceStore::RemoveLeftTemporaries() const {
    // Only the holder of the folder's lock gets here, so no other writer is using them.
    int listing = ::dup(folderLock);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0) ::close(listing);
        return;
    }
    ::rewinddir(entries);
    std::vector<std::string> left;
    while (dirent* entry = ::readdir(entries))
        if (IsTemporaryOf(entry->d_name, fileName)) left.emplace_back(entry->d_name);
    ::closedir(entries);
    for (const std::string& name : left) ::unlinkat(folderLock, name.c_str(), 0);  // a link goes, never its target
}

FilePreferenceStore::ReadResult FilePreferenceStore::Read(const std::string& leaf, Values& into,
                                                          std::string& problem) const {
    std::string text;
    int error = ReadFile(Dir(), Name(leaf), text);
    if (error == ENOENT || error == ENOTDIR) return ReadResult::Missing;
    if (error == EFBIG) {
        problem = "is larger than 64 MiB and was not read";
        return ReadResult::Unreadable;
    }
    if (error == EISDIR) {
        problem = "is not a regular file and was not read";
        return ReadResult::Unreadable;
    }
    if (error != 0) {
        problem = "could not be read (" + ErrorText(error) + ")";
        return ReadResult::Unreadable;
    }
    if (!FromText(text, into)) {
        problem = "is not a readable preference store";
        return ReadResult::Unreadable;
    }
    return ReadResult::Read;
}

std::optional<std::string> FilePreferenceStore::SetAside(const std::string& leaf, const std::string& problem) {
    // Never delete what the player had: the file keeps its bytes under a name of its own,
    // and a second damaged file found in the same second does not replace the first.
    std::string base = leaf + ".unreadable-" + LocalStamp();
    std::string aside = base;
    for (int n = 2; Exists(Dir(), Name(aside)) && n <= 100; ++n) aside = base + "-" + std::to_string(n);
    int error = Exists(Dir(), Name(aside))
                    ? EEXIST
                    : (::renameat(Dir(), Name(leaf).c_str(), Dir(), Name(aside).c_str()) == 0 ? 0 : errno);
    if (error != 0) {
        Log::Error("preferences: '" + Whole(leaf) + "' " + problem + " and could not be moved aside (" +
                   ErrorText(error) + "); it is left in place and the preferences will not be saved over it");
        return std::nullopt;
    }
    Log::Error("preferences: '" + Whole(leaf) + "' " + problem + "; it was kept as '" + Whole(aside) + "'");
    return Whole(aside);
}

std::optional<std::string> FilePreferenceStore::KeepAside(const std::string& key, const std::string& text) {
    if (readOnly()) {
        Log::Error("preferences: not keeping the unreadable '" + key + "' aside: the folder '" + folder +
                   "' is not held by this game");
        return std::nullopt;
    }
    std::string safeKey = key;
    for (char& c : safeKey)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') c = '_';
    std::string base = fileName + "." + safeKey + ".unreadable-" + LocalStamp();
    std::string temporary;
    int error = WriteTemporaryDurably(Dir(), Name(base), text, temporary);
    if (error != 0) {
        Fail("keep an unreadable save in", Whole(base), error);
        return std::nullopt;
    }
    // Put in place under a name nobody has used: link() never replaces what is there.
    std::string aside = base;
    error = EEXIST;
    for (int n = 2;
         n <= 1000 && (error = ::linkat(Dir(), temporary.c_str(), Dir(), Name(aside).c_str(), 0) == 0 ? 0 : errno) == EEXIST;
         ++n)
        aside = base + "-" + std::to_string(n);
    ::unlinkat(Dir(), temporary.c_str(), 0);
    if (error != 0 || SyncFolder() != 0) {
        if (error != 0) Fail("keep an unreadable save as", Whole(aside), error);
        return std::nullopt;
    }
    return Whole(aside);
}

bool FilePreferenceStore::Save() { return Write(false); }

bool FilePreferenceStore::SaveKeepingPrevious() { return Write(true); }

bool FilePreferenceStore::Write(bool keepPrevious) {
    if (heldElsewhere) {
        Log::Error("preferences: not saving in '" + folder + "': another game is using it");
        return Refuse("another game is using the folder '" + folder + "'");
    }
    if (!lockFailure.empty()) {
        Log::Error("preferences: not saving: " + lockFailure);
        return Refuse(lockFailure);
    }
    if (unreadableInPlace) {
        Log::Error("preferences: not saving in '" + folder + "': an unreadable store there could not be moved aside");
        return Refuse("an unreadable store file in '" + folder + "' could not be moved aside");
    }
    std::string text;
    try {
        text = ToText(values);
    } catch (const nlohmann::json::exception& e) {
        Log::Error("preferences: could not write '" + filePath() + "': " + e.what());
        return Refuse("the save could not be written as text");
    }
    // A store written now must still open next time.
    if (text.size() > maxStoreBytes) {
        Log::Error("preferences: not writing '" + filePath() + "': the store would be larger than 64 MiB");
        return Refuse("the save would be larger than 64 MiB");
    }

    // Everything happens in the folder this store holds, wherever it is now.
    std::string temporary;
    if (int error = WriteTemporaryDurably(Dir(), fileName, text, temporary); error != 0) {
        Fail("write", Whole(temporary.empty() ? fileName + ".tmp-" : temporary), error);
        return Refuse(Trouble(error, folder, filePath()));
    }
    bool kept = false;
    if (!keepPrevious) {
        if (int error = KeepCurrentAsPrevious(kept); error != 0) {
            ::unlinkat(Dir(), temporary.c_str(), 0);
            return Refuse(Trouble(error, folder, previousPath()));
        }
    }
    if (::renameat(Dir(), temporary.c_str(), Dir(), fileName.c_str()) != 0) {
        int error = errno;
        Fail("replace", filePath(), error);
        ::unlinkat(Dir(), temporary.c_str(), 0);
        return Refuse(Trouble(error, folder, filePath()));
    }
    if (kept) previousValues = std::move(fileValues);
    fileValues = values;
    if (int error = SyncFolder(); error != 0) return Refuse(Trouble(error, folder, folder));
    return Accept();
}

int FilePreferenceStore::KeepCurrentAsPrevious(bool& kept) const {
    kept = false;
    const std::string previousName = fileName + ".prev";
    if (!Exists(Dir(), fileName)) return 0;  // nothing durable yet: the previous version stays what it was
    // A second name for the current file costs nothing; a copy serves where links are not allowed.
    std::string temporary;
    bool created = false;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        temporary = previousName + ".tmp-" + std::to_string(::getpid()) + "-l" + std::to_string(attempt);
        error = ::linkat(Dir(), fileName.c_str(), Dir(), temporary.c_str(), 0) == 0 ? 0 : errno;
        created = error == 0;
    }
    if (created) {
        error = SyncExisting(Dir(), temporary);
    } else {
        std::string text;
        error = ReadFile(Dir(), fileName, text);
        if (error == 0) error = WriteTemporaryDurably(Dir(), previousName, text, temporary);
        created = error == 0;
    }
    if (error == 0 && ::renameat(Dir(), temporary.c_str(), Dir(), previousName.c_str()) != 0) error = errno;
    if (error != 0) {
        Fail("keep the previous version as", previousPath(), error);
        if (created) ::unlinkat(Dir(), temporary.c_str(), 0);
        return error;
    }
    kept = true;
    return 0;
}

int FilePreferenceStore::SyncFolder() const {
    int error = ::fsync(folderLock) == 0 ? 0 : errno;
    // Some file systems cannot flush a folder at all; the rename is as durable as they allow.
    if (error == 0 || error == EINVAL) return 0;
    Fail("flush the folder", folder, error);
    return error;
}
