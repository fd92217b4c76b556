#include "platform/PreferenceStore.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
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
constexpr std::size_t maxStoreBytes = 64u * 1024u * 1024u;

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

void Fail(const std::string& what, const std::string& path, int error) {
    Log::Error("preferences: could not " + what + " '" + path + "': " + ErrorText(error));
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

// Creates or truncates `path`, writes `text` and flushes it to the disk.
int WriteDurably(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = WriteAll(fd, text);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

int SyncExisting(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

int ReadFile(const std::string& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ReadAll(fd, text);
    ::close(fd);
    return error;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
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

// A value of a store entry: {"text": "..."} or {"int": n} and nothing else.
bool EntryValue(const Json& entry, std::variant<std::string, int>& value) {
    if (!entry.is_object() || entry.size() != 1) return false;
    if (auto text = entry.find("text"); text != entry.end()) {
        if (!text->is_string()) return false;
        value = text->get<std::string>();
        return true;
    }
    auto number = entry.find("int");
    if (number == entry.end() || !number->is_number_integer()) return false;
    if (number->is_number_unsigned()) {
        auto n = number->get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT_MAX)) return false;
        value = static_cast<int>(n);
        return true;
    }
    auto n = number->get<std::int64_t>();
    if (n < INT_MIN || n > INT_MAX) return false;
    value = static_cast<int>(n);
    return true;
}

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
    Json json = Json::parse(text, nullptr, /*allow_exceptions*/ false);
    if (json.is_discarded() || !json.is_object()) return false;
    Values read;
    for (const auto& [key, entry] : json.items()) {
        Value value;
        if (!EntryValue(entry, value)) return false;
        read[key] = std::move(value);
    }
    into = std::move(read);
    return true;
}

// ---- in memory ----

bool MemoryPreferenceStore::Save() {
    previous = saved;
    saved = values;
    ++saveCount;
    return true;
}

std::optional<std::string> MemoryPreferenceStore::PreviousString(const std::string& key) const { return TextIn(previous, key); }
std::optional<int> MemoryPreferenceStore::PreviousInt(const std::string& key) const { return IntIn(previous, key); }

// ---- in a file ----

FilePreferenceStore::FilePreferenceStore(std::string folder, std::string fileName)
    : folder(folder.empty() ? "." : std::move(folder)), fileName(std::move(fileName)) {
    std::error_code error;
    std::filesystem::create_directories(this->folder, error);
    if (error) Log::Error("preferences: could not create the folder '" + this->folder + "': " + error.message());
    Load();
}

std::string FilePreferenceStore::filePath() const { return (std::filesystem::path(folder) / fileName).string(); }

std::string FilePreferenceStore::previousPath() const { return filePath() + ".prev"; }

std::optional<std::string> FilePreferenceStore::PreviousString(const std::string& key) const { return TextIn(previousValues, key); }
std::optional<int> FilePreferenceStore::PreviousInt(const std::string& key) const { return IntIn(previousValues, key); }

void FilePreferenceStore::Load() {
    std::string problem;
    ReadResult file = Read(filePath(), fileValues, problem);
    if (file == ReadResult::Read) {
        values = fileValues;
    } else if (file == ReadResult::Unreadable && !SetAside(filePath(), problem)) {
        unreadableInPlace = true;
    }

    ReadResult previous = Read(previousPath(), previousValues, problem);
    if (previous == ReadResult::Unreadable && !SetAside(previousPath(), problem)) unreadableInPlace = true;
    if (file == ReadResult::Read) return;
    if (previous == ReadResult::Read) {
        values = previousValues;
        Log::Warning("preferences: using the previous version '" + previousPath() + "'");
    } else if (file == ReadResult::Unreadable) {
        Log::Error("preferences: no readable previous version either; starting with empty preferences");
    }
}

FilePreferenceStore::ReadResult FilePreferenceStore::Read(const std::string& path, Values& into,
                                                          std::string& problem) const {
    std::string text;
    int error = ReadFile(path, text);
    if (error == ENOENT || error == ENOTDIR) return ReadResult::Missing;
    if (error == EFBIG) {
        problem = "is larger than 64 MiB and was not read";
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

bool FilePreferenceStore::SetAside(const std::string& path, const std::string& problem) {
    // Never delete what the player had: the file keeps its bytes under a name of its own,
    // and a second damaged file found in the same second does not replace the first.
    std::string base = path + ".unreadable-" + LocalStamp();
    std::string aside = base;
    for (int n = 2; Exists(aside) && n <= 100; ++n) aside = base + "-" + std::to_string(n);
    int error = Exists(aside) ? EEXIST : (::rename(path.c_str(), aside.c_str()) == 0 ? 0 : errno);
    if (error != 0) {
        Log::Error("preferences: '" + path + "' " + problem + " and could not be moved aside (" + ErrorText(error) +
                   "); it is left in place and the preferences will not be saved over it");
        return false;
    }
    Log::Error("preferences: '" + path + "' " + problem + "; it was kept as '" + aside + "'");
    return true;
}

bool FilePreferenceStore::Save() {
    if (unreadableInPlace) {
        Log::Error("preferences: not saving in '" + folder + "': an unreadable store there could not be moved aside");
        return false;
    }
    std::string text;
    try {
        text = ToText(values);
    } catch (const nlohmann::json::exception& e) {
        Log::Error("preferences: could not write '" + filePath() + "': " + e.what());
        return false;
    }
    // A store written now must still open next time.
    if (text.size() > maxStoreBytes) {
        Log::Error("preferences: not writing '" + filePath() + "': the store would be larger than 64 MiB");
        return false;
    }
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    if (folderError) {
        Log::Error("preferences: could not create the folder '" + folder + "': " + folderError.message());
        return false;
    }

    std::string temporary = filePath() + ".tmp";
    if (!WriteTemporary(temporary, text)) return false;
    bool kept = false;
    if (!KeepCurrentAsPrevious(kept)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), filePath().c_str()) != 0) {
        Fail("replace", filePath(), errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (kept) previousValues = std::move(fileValues);
    fileValues = values;
    return SyncFolder();
}

bool FilePreferenceStore::WriteTemporary(const std::string& path, const std::string& text) const {
    int error = WriteDurably(path, text);
    if (error == 0) return true;
    Fail("write", path, error);
    ::unlink(path.c_str());
    return false;
}

bool FilePreferenceStore::KeepCurrentAsPrevious(bool& kept) const {
    kept = false;
    std::string file = filePath();
    if (!Exists(file)) return true;  // nothing durable yet: the previous version stays what it was
    std::string temporary = file + ".prev.tmp";
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        Fail("remove", temporary, errno);
        return false;
    }
    // A second name for the current file costs nothing; a copy serves where links are not allowed.
    int error = ::link(file.c_str(), temporary.c_str()) == 0 ? SyncExisting(temporary) : -1;
    if (error == -1) {
        std::string text;
        error = ReadFile(file, text);
        if (error == 0) error = WriteDurably(temporary, text);
    }
    if (error == 0 && ::rename(temporary.c_str(), previousPath().c_str()) != 0) error = errno;
    if (error != 0) {
        Fail("keep the previous version as", previousPath(), error);
        ::unlink(temporary.c_str());
        return false;
    }
    kept = true;
    return true;
}

bool FilePreferenceStore::SyncFolder() const {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Fail("open the folder", folder, errno);
        return false;
    }
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot flush a folder at all; the rename is as durable as they allow.
    if (error == 0 || error == EINVAL) return true;
    Fail("flush the folder", folder, error);
    return false;
}
