#pragma once
// The real game in an offscreen SDL window at 540x960 (software renderer, no sound card), for
// the screenshot tests that are run by hand and looked at. A test opens it on a save, plays,
// and writes what the window shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/ads/Ads.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/GameFixture.h"

class ScreenshotWindow : public ::testing::Test {
protected:
    // Opens the Game scene on `save` (empty: on what the store holds) and plays three frames;
    // `notch` simulates a phone's notch and home bar.
    void OpenWindow(const std::string& save, bool notch = false,
                    const std::string& writableFolder = GameFixture::TempFolder()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        GameRegistry::RegisterAll();
        Clock::Set(GameFixture::StartMoment());
        if (!save.empty()) store.SetString(TuningAsset::Load("config.json")->general.dataName, save);
        SdlBackend::Options options;
        options.width = windowWidth;
        options.height = windowHeight;
        options.simulateNotch = notch;
        options.dataFolder = CHEF_DATA_DIR;
        backend = std::make_unique<SdlBackend>(options);
        Application::Settings settings;
        settings.dataFolder = CHEF_DATA_DIR;
        settings.writableFolder = writableFolder;
        app = std::make_unique<Application>(*backend, store, settings);
        app->LoadScene("Game");
        Ads::WaitForInitialization();   // the SDK's start-up reaches the first frame, as in GameFixture
        app->RunFrames(3);
    }
    void TearDown() override {
        app.reset();
        backend.reset();
        Clock::UseSystemClock();
    }
    // Two more frames, then the window as the PNG `file` in the screenshots' folder
    // (GameFixture::ShotPath).
    void Capture(const std::string& file) {
        app->RunFrames(2);
        std::string path = GameFixture::ShotPath(file);
        ASSERT_TRUE(backend->CaptureScreenshot(path)) << path;
    }

    int windowWidth = 540, windowHeight = 960;   // the window the next OpenWindow opens
    MemoryPreferenceStore store;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Application> app;
};
