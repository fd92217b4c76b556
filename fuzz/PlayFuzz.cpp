// Any text under the save key, played: the game scene starts on it (a save it cannot read is
// kept aside and the game goes on from a new one) and plays for a few seconds of game time
// while the player taps the stations' buttons, collects the welcome-back earnings and claims
// the free diamonds. Every frame every amount stays a finite
// number, and what was not negative when the game started does not become negative.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/GetFreeCoin.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// Restores the log output that the setup silenced, writes the reason and aborts, so that libFuzzer
// keeps the input.
void Check(bool ok, const std::string& what) {
    if (ok) return;
    Log::SetSink(nullptr);
    Log::Error("PlayFuzz: " + what);
    std::abort();
}

// Every amount of the saved game, by name.
struct Amount {
    std::string name;
    double value;
};

// Flattens the game into name and value pairs so that one loop can check them all. Whole numbers
// are widened to double, and list entries carry their index, so a failure names the entry, as in
// "kitchen[2].cash".
std::vector<Amount> Amounts(const Database& db) {
    std::vector<Amount> out{{"cash", db.cash}, {"diamond", static_cast<double>(db.diamond)}};
    for (std::size_t i = 0; i < db.item.size(); ++i)
        out.push_back({"item[" + std::to_string(i) + "].itemCount", static_cast<double>(db.item[i].itemCount)});
    for (const Restaurant& place : db.restaurant) {
        out.push_back({"idleCash", place.idleCash});
        out.push_back({"elevator.cash", place.elevator.cash});
        out.push_back({"barrier.unlockRemaining", static_cast<double>(place.barrier.unlockRemaining)});
        out.push_back({"boost.boostRemaining", static_cast<double>(place.boost.boostRemaining)});
        for (std::size_t k = 0; k < place.kitchen.size(); ++k)
            out.push_back({"kitchen[" + std::to_string(k) + "].cash", place.kitchen[k].cash});
        std::size_t m = 0;
        for (const ManagerProfile& manager : place.profile) {
            out.push_back({"profile[" + std::to_string(m) + "].price", manager.price});
            out.push_back({"profile[" + std::to_string(m) + "].remainingTime", static_cast<double>(manager.remainingTime)});
            ++m;
        }
    }
    return out;
}

const char* const buttons[] = {
    "Canvas/SafeArea/World/Column/Content/Floor1/CookButton",
    "Canvas/SafeArea/World/Column/Content/Elevator/SendButton",
    "Canvas/SafeArea/World/Restaurant/ServeButton",
};
const char* const collect = "Canvas/Popups/Offline/Panel/Window/Collect";

// Taps the middle of the object: x 100 and width 40 give 120. The tap goes through the normal hit
// test, so whatever lies on top of the button receives it instead.
void TapIfShown(Application& app, const char* path) {
    GameObject* object = app.scene()->Find(path);
    if (!object || !object->activeInHierarchy()) return;
    CanvasRect r = object->WorldRect();
    app.Tap({r.x + r.width / 2, r.y + r.height / 2});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string key = [] {
        Clock::Set(Clock::Parse("06/01/2026 12:00:00").value());
        Log::SetSink([](const std::string&, const std::string&) {});
        GameRegistry::RegisterAll();
        return TuningAsset::Load("config.json")->general.dataName;
    }();
    MemoryPreferenceStore store;
    store.SetString(key, std::string(reinterpret_cast<const char*>(data), size));
    HeadlessBackend backend;
    Application::Settings settings;
    settings.dataFolder = CHEF_DATA_DIR;
    settings.writableFolder = "/tmp";
    settings.autosaveSeconds = 0;
    auto app = std::make_unique<Application>(backend, store, settings);
    app->LoadScene("Game");

    const Database& db = DataManager::Instance()->database;
    std::map<std::string, double> start;
    for (const Amount& amount : Amounts(db)) start.emplace(amount.name, amount.value);
    for (int frame = 0; frame < 240; ++frame) {
        if (frame % 20 == 0) TapIfShown(*app, buttons[(frame / 20) % 3]);
        if (frame == 10) TapIfShown(*app, collect);
        if (frame == 30) {
            GameObject* shop = app->scene()->Find("Canvas/Popups/Shop");
            if (GetFreeCoin* gift = shop ? shop->GetComponent<GetFreeCoin>() : nullptr) gift->GetFreeCash();
        }
        app->Frame();
        for (const Amount& amount : Amounts(db)) {
            Check(std::isfinite(amount.value), amount.name + " is not finite at frame " + std::to_string(frame));
            auto before = start.find(amount.name);
            bool wasNegative = before != start.end() && before->second < 0;
            Check(amount.value >= 0 || wasNegative, amount.name + " went negative at frame " + std::to_string(frame));
        }
    }
    app->Quit();
    return 0;
}
