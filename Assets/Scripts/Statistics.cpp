#include "Assets/Scripts/Statistics.h"

#include <algorithm>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/SettingPopup.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/PreferenceStore.h"

namespace {
// Managers hired at the three kinds of station, at most INT_MAX.
int Hires(const Restaurant& place) {
    return Numbers::Saturate(static_cast<long long>(place.kitchenRecruitment) + place.elevatorRecruitment +
                             place.restaurantRecruitment);
}
}  // namespace

void Statistics::Bind(FieldBinder& b) {
    b("panel", panel);
    b("settings", settings);
    b("cashEarnedText", cashEarnedText);
    b("timePlayedText", timePlayedText);
    b("timeAwayText", timeAwayText);
    b("floorsText", floorsText);
    b("barriersText", barriersText);
    b("managersText", managersText);
    b("videosText", videosText);
    b("bestIncomeText", bestIncomeText);
}

std::string Statistics::Key() { return DataManager::Instance()->configuration->general.dataName + ".statistics"; }

Statistics::Counts Statistics::Stored() {
    PreferenceStore& store = *PreferenceStore::Current();
    Counts stored;
    if (!store.HasKey(Key())) return stored;
    try {
        // Fields a later game adds keep their zero.
        JsonIO::ReadPartial(JsonIO::Parse(store.GetString(Key())), stored);
    } catch (const JsonIO::Error& e) {
        // Only the statistics are lost, never the game: they start again from zero.
        Log::Warning("the statistics could not be read (" + std::string(e.what()) + "); they start from zero");
        // Reading may have filled some fields before it failed, so the whole record is reset
        // rather than left half read.
        stored = Counts{};
    }
    return stored;
}

// ---- counting ----

void Statistics::Start() {
    bool firstCount = !PreferenceStore::Current()->HasKey(Key());
    counts = Stored();
    DataManager* data = DataManager::Instance();
    Restaurant& place = data->database.current();
    if (firstCount) {
        // A game from before the statistics were kept: what its save already shows counts.
        counts.floors = static_cast<int>(place.kitchen.size());
        counts.managers = Hires(place);
    }
    lastCash = data->database.cash;
    lastFloors = static_cast<int>(place.kitchen.size());
    lastBarrierFloor = place.barrier.nextBarrierFloor;
    lastHires = Hires(place);
    counts.bestIncome = std::max(counts.bestIncome, place.idleCash);
    CountAway();

    GameManager* game = GameManager::Instance();
    game->onCashChange += [this](double total) {
        if (total > lastCash) counts.cashEarned = Numbers::Capped(counts.cashEarned + (total - lastCash));
        lastCash = total;
        Observe();
    };
    game->onIdleCashChange += [this](double) { Observe(); };
    if (AdsControl* ads = AdsControl::Instance()) ads->OnUserEarnedRewardEvent += [this] { counts.videos = Numbers::AddSaturating(counts.videos, 1); };
    data->onSave += [this] { Keep(); };
    if (settings) settings->onOpen += [this] { Show(); };
    StartCoroutine(Tick());
}

Coroutine Statistics::Tick() {
    while (true) {
        co_await WaitForSeconds(1);
        counts.timePlayed = Numbers::AddSaturating(counts.timePlayed, 1LL);
        Observe();
        if (panel && panel->activeInHierarchy()) Show();
    }
}

void Statistics::Observe() {
    Restaurant& place = DataManager::Instance()->database.current();
    int floors = static_cast<int>(place.kitchen.size());
    if (floors > lastFloors) counts.floors = Numbers::AddSaturating(counts.floors, floors - lastFloors);
    lastFloors = floors;
    // Opening a barrier moves the next one further down.
    if (place.barrier.nextBarrierFloor > lastBarrierFloor) counts.barriers = Numbers::AddSaturating(counts.barriers, 1);
    lastBarrierFloor = place.barrier.nextBarrierFloor;
    int hires = Hires(place);
    if (hires > lastHires) counts.managers = Numbers::AddSaturating(counts.managers, hires - lastHires);
    lastHires = hires;
    counts.bestIncome = std::max(counts.bestIncome, place.idleCash);
}

void Statistics::CountAway() {
    int away = GameUtilities::DateTime::Offline(counts.lastSeen);
    if (away > 0) counts.timeAway = Numbers::AddSaturating<long long>(counts.timeAway, away);
    // Counted once, at the start; the next save stamps it again, never earlier than it is.
}

void Statistics::OnApplicationPause(bool paused) {
    if (paused || awaySince.empty()) return;
    counts.timeAway = Numbers::AddSaturating<long long>(counts.timeAway, GameUtilities::DateTime::Offline(awaySince));
    awaySince.clear();
}

void Statistics::Keep() {
    Observe();
    // The save made on the way to the background starts the time away; one made while there
    // (the game closed without coming back) counts it up to now, and the next start goes on
    // from the stamp below.
    if (Application* app = Application::Current(); app && app->inBackground()) {
        if (!awaySince.empty())
            counts.timeAway = Numbers::AddSaturating<long long>(counts.timeAway, GameUtilities::DateTime::Offline(awaySince));
        awaySince = Clock::NowText();
    }
    counts.lastSeen = GameUtilities::DateTime::Stamp(counts.lastSeen);
    PreferenceStore::Current()->SetString(Key(), JsonIO::ToText(counts));
}

// ---- the panel ----

void Statistics::Show() {
    Observe();
    auto ToText = [](Label* label, const std::string& text) { GameUtilities::String::ToText(label, text); };
    auto duration = [](long long seconds) { return GameUtilities::DateTime::Convert(Numbers::Saturate(seconds)); };
    ToText(cashEarnedText, GameUtilities::Currencies::Convert(counts.cashEarned));
    ToText(timePlayedText, duration(counts.timePlayed));
    ToText(timeAwayText, duration(counts.timeAway));
    ToText(floorsText, std::to_string(counts.floors));
    ToText(barriersText, std::to_string(counts.barriers));
    ToText(managersText, std::to_string(counts.managers));
    ToText(videosText, std::to_string(counts.videos));
    ToText(bestIncomeText, GameUtilities::Currencies::Convert(counts.bestIncome) + "/s");
}
