/*
 * Hands out configurations by file, loading a path on its first request and keeping the record in
 * a map until Clear, unless Override has put another record in front.
 */
#include "Assets/Scripts/TuningAsset.h"

#include <map>
#include <memory>

#include "platform/Application.h"

namespace {
Configuration* overridden = nullptr;
std::map<std::string, std::unique_ptr<Configuration>>& Loaded() {
    static std::map<std::string, std::unique_ptr<Configuration>> loaded;
    return loaded;
}
}  // namespace

Configuration* TuningAsset::Load(const std::string& file) {
    if (overridden) return overridden;
    // Scenes name tuning files inside the data folder, never a path out of it.
    if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos)
        throw Configuration::Error(file, "configuration", "must name a file under the data folder");
    std::string path = Application::Current() ? Application::Current()->DataPath(file) : std::string(CHEF_DATA_DIR) + "/" + file;
    auto& slot = Loaded()[path];
    // If loading throws, the slot stays empty and the next call tries again.
    if (!slot) slot = std::make_unique<Configuration>(Configuration::Load(path));
    return slot.get();
}

// The record is not owned here: the caller must keep it alive until it is replaced.
void TuningAsset::Override(Configuration* config) { overridden = config; }

// Destroys the records, so pointers that Load returned from the map are no longer valid.
void TuningAsset::Clear() { Loaded().clear(); }
