// The scenery that keeps the restaurant alive: decorative cooks switching between their
// cooking animations and plants that swell and shrink with game time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>

#include "Assets/Scripts/GameRegistry.h"
#include "Assets/Scripts/RandomChef.h"
#include "Assets/Scripts/TreeScaler.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/Time.h"
#include "tests/GameFixture.h"

namespace {

// A cook with `animationsJson` as its list (absent: the default four), changing every second.
struct Cook {
    std::unique_ptr<Scene> scene;
    RandomChef* chef = nullptr;
    SkeletonAnimation* figure = nullptr;

    explicit Cook(const std::string& animationsJson = "") {
        GameRegistry::RegisterAll();
        SkeletonData::SetFolder(CHEF_DATA_DIR);
        Time::Reset();
        std::string list = animationsJson.empty() ? "" : ", \"animations\": " + animationsJson;
        scene = SceneLoader::LoadText(R"({ "name": "Scenery", "objects": [ { "name": "Cook", "components": [
            { "type": "SkeletonAnimation", "skeleton": "chef", "animation": "Idle_01" },
            { "type": "RandomChef", "changeTime": 1)" + list + R"( } ] } ] })",
                                      "Scenery.json");
        Scene::SetCurrent(scene.get());
        scene->StartScene();
        chef = scene->Find("Cook")->GetComponent<RandomChef>();
        figure = scene->Find("Cook")->GetComponent<SkeletonAnimation>();
    }
    ~Cook() { Scene::SetCurrent(nullptr); }
    // Runs to the next change.
    void NextChange() {
        for (int i = 0; i < 4; ++i) scene->Frame(0.25f);
    }
    std::string Playing() const { return figure->AnimationName(0); }
};

}  // namespace

TEST(Ambient, TheCookNeverPlaysTheSameAnimationTwiceInARow) {
    Random::Seed(20261224);
    Cook cook;
    // The first pick is never the first name: the cook starts as if it were playing it.
    EXPECT_NE(cook.Playing(), "Making_01");
    EXPECT_EQ(cook.Playing().rfind("Making_0", 0), 0u);
    std::set<std::string> seen;
    for (int change = 0; change < 1000; ++change) {
        std::string before = cook.Playing();
        cook.NextChange();
        ASSERT_NE(cook.Playing(), before) << "change " << change;
        seen.insert(cook.Playing());
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(Ambient, OneNameKeepsPlayingAndAnEmptyListPlaysNothing) {
    {
        // Making_01 lasts 1.2 s, so a restart at each change would show.
        Cook cook(R"(["Making_01"])");
        EXPECT_EQ(cook.Playing(), "Making_01");
        for (int change = 0; change < 2; ++change) cook.NextChange();
        cook.scene->Frame(0.5f);
        EXPECT_EQ(cook.Playing(), "Making_01");
        EXPECT_NEAR(cook.figure->TrackTime(0), 0.1f, 1e-4f);   // 2.5 s into a loop of 1.2 s
    }
    {
        Cook cook("[]");
        for (int change = 0; change < 3; ++change) cook.NextChange();
        EXPECT_EQ(cook.Playing(), "Idle_01");
    }
}

TEST(Ambient, SpeedZeroFreezesTheCookButTheChangesGoOn) {
    Random::Seed(7);
    Cook cook;
    cook.chef->SetSpeed(0);
    std::string before = cook.Playing();
    cook.NextChange();
    EXPECT_NE(cook.Playing(), before);
    EXPECT_EQ(cook.figure->timeScale, 0);
    float frozen = cook.figure->TrackTime(0);
    cook.scene->Frame(0.5f);
    EXPECT_EQ(cook.figure->TrackTime(0), frozen);
    cook.chef->SetSpeed(1);
    cook.scene->Frame(0.25f);
    EXPECT_GT(cook.figure->TrackTime(0), frozen);
}

// The diner's plant in the real scene, its frames chosen to land on the swing's extremes:
// exactly its size at game time 0, +5 % a quarter period (pi/4 s at speed 2) later, back
// through its size at half a period and -5 % at three quarters.
TEST(Ambient, ThePlantSwellsByFivePercentAQuarterPeriodAfterTheStart) {
    GameFixture game;
    game.backend.frameTime = 0;
    game.Start();
    GameObject* plant = game.Find("Canvas/SafeArea/World/Restaurant/Decor/PlantLeft");
    ASSERT_NE(plant, nullptr);
    auto* scaler = plant->GetComponent<TreeScaler>();
    ASSERT_EQ(scaler->speed, 2);
    ASSERT_EQ(scaler->scaleAmountPercentage, 0.05f);
    Vec3 start = scaler->initialScale;
    game.RunFrames(1);
    EXPECT_EQ(Time::time, 0);
    EXPECT_EQ(plant->localScale, start);

    const float quarter = std::numbers::pi_v<float> / 4;
    game.backend.frameTime = quarter;
    game.RunFrames(1);
    EXPECT_EQ(plant->localScale, start * 1.05f);
    game.RunFrames(1);
    EXPECT_NEAR(plant->localScale.x, start.x, 1e-6f);
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(plant->localScale.y, start.y * 0.95f);

    // The diner's and the elevator hall's cooks are at work from the start.
    for (const char* cook : {"Canvas/SafeArea/World/Restaurant/Decor/Cook", "Canvas/SafeArea/World/Column/Content/Elevator/Prep/Cook"}) {
        auto* figure = game.Get<SkeletonAnimation>(cook);
        ASSERT_NE(figure, nullptr) << cook;
        EXPECT_NE(game.Get<RandomChef>(cook), nullptr) << cook;
        EXPECT_EQ(figure->AnimationName(0).rfind("Making_0", 0), 0u) << cook;
    }
}
