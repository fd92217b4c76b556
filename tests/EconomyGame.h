#pragma once
// The game scene with the round production tuning, a boost tuning of its own and house-ad
// settings chosen by the test: fast loads and a short video unless a test says otherwise.
#include <memory>
#include <string>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/BoostManager.h"
#include "platform/ads/Ads.h"
#include "tests/GameFixture.h"
#include "tests/ProductionConfig.h"

struct EconomyGame {
    static AdSettings QuickAds() {
        AdSettings s;
        s.loadDelay = 0.5;
        s.videoLength = 5;
        return s;
    }
    // Permanent x1, a video adds 300 s of x2, up to 1000 s.
    static Configuration Tuning() {
        Configuration c = ProductionConfig::Small();
        c.boost.boostIncomeDuration = 300;
        c.boost.boostIncomeEffective = 2;
        c.boost.boostIncomeMaxDuration = 1000;
        c.boost.onlineBoostEffective = 1;
        return c;
    }
    // A saved game whose current restaurant has `boostJson` as its boost record, saved just
    // now (no stamp: no time away).
    static std::string SaveWithBoost(const Configuration& c, const std::string& boostJson) {
        return ProductionConfig::Save(c, "{\"dateTime\": \"\", \"boost\": " + boostJson + "}");
    }

    explicit EconomyGame(const std::string& save = "", AdSettings ads = QuickAds(), Configuration tuning = Tuning())
        : settings(ads), config(std::make_unique<Configuration>(tuning)) {
        Ads::OverrideSettings(&settings);
        game = std::make_unique<GameFixture>(save, config.get());
        game->Start();
    }
    ~EconomyGame() {
        game.reset();
        Ads::OverrideSettings(nullptr);
    }

    AdsControl& ads() const { return *AdsControl::Instance(); }
    BoostManager& boost() const { return *BoostManager::instance; }
    BoostData& boostData() const { return *BoostManager::instance->boostData; }
    void WaitForVideo() const { game->WaitForVideo(); }


    AdSettings settings;
    std::unique_ptr<Configuration> config;
    std::unique_ptr<GameFixture> game;
};
