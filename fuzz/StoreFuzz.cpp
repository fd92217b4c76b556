// Any bytes as the store file, opened the way the game opens its folder: either they read as
// a store (exactly what the in-memory reader makes of them), or the file is set aside whole
// under a name of its own and the previous version is used. Either way a save afterwards
// opens again with the same values, and nothing else in the folder changes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    Log::SetSink(nullptr);
    Log::Error(std::string("StoreFuzz: ") + what);
    std::abort();
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A folder in memory where there is one: the store flushes every file it writes.
fs::path Folder() {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("chefstack-storefuzz-" + std::to_string(::getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string previous = [] {
        Clock::Set(Clock::Parse("06/01/2026 12:00:00").value());
        Log::SetSink([](const std::string&, const std::string&) {});
        MemoryPreferenceStore store;
        store.SetString("ChefStack.save", "{\"cash\": 12.5}");
        store.SetInt("ShowAds", 2);
        return store.Serialize();
    }();
    static const fs::path folder = Folder();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    fs::remove_all(folder);
    fs::create_directories(folder);
    Write(folder / "prefs.json.prev", previous);
    Write(folder / "prefs.json", bytes);

    MemoryPreferenceStore expected;
    bool readable = expected.Deserialize(bytes);
    if (!readable) Check(expected.Deserialize(previous), "the previous version does not read");
    std::string values;
    {
        FilePreferenceStore store(folder.string());
        values = store.Serialize();
        Check(values == expected.Serialize(), readable ? "the file store reads other values than the text holds"
                                                       : "an unreadable store did not fall back to its previous version");
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("prefs.json.unreadable-", 0) != 0) continue;
            ++kept;
            Check(Contents(entry.path()) == bytes, "the unreadable store was not kept whole");
        }
        Check(kept == (readable ? 0 : 1), readable ? "a readable store was set aside" : "an unreadable store was not kept");
        Check(store.Save(), "the store could not be saved");
    }
    FilePreferenceStore reopened(folder.string());
    Check(reopened.Serialize() == values, "a saved store opens with other values");
    return 0;
}
