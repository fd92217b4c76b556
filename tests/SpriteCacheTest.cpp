// The sprite textures kept for drawing: a picture that holds still ends up with one texture at
// its exact size, and the rounded-up copy it was drawn from while its size was new goes at
// once, unless another image still draws from it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sdl/SpriteCache.h"
#include "tests/InChild.h"

namespace {

class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        cache = std::make_unique<SpriteCache>(renderer, CHEF_DATA_DIR "/sprites");
    }
    void TearDown() override {
        cache.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // As the renderer draws a picture: at its exact size once that size held still, from a
    // rounded-up copy before.
    const SpriteCache::Texture* Draw(int width, int height) {
        if (const SpriteCache::Texture* t = cache->Exact(sprite, width, height)) return t;
        return cache->Get(sprite, width, height);
    }

    const std::string sprite = "icon_coin";
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SpriteCache> cache;
};

TEST_F(SpriteCacheTest, APictureThatHoldsStillKeepsOnlyItsExactTexture) {
    const SpriteCache::Texture* first = Draw(37, 37);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 38) << "a new size is drawn from a rounded-up copy";
    cache->EndFrame();
    for (int frame = 0; frame < 3; ++frame) {
        const SpriteCache::Texture* t = Draw(37, 37);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, 37);
        cache->EndFrame();
        EXPECT_EQ(cache->Held(sprite), 1) << "frame " << frame;
        EXPECT_EQ(cache->bytes(), 37 * 37 * 4);
    }
    EXPECT_EQ(cache->rasterised, 2);
}

TEST_F(SpriteCacheTest, ARoundedCopyAnotherImageStillDrawsStays) {
    // One image holds still at 37 pixels while another, of the same picture, keeps changing
    // size within the same rounded-up 38: drawn before or after the first in the frame.
    for (bool growingFirst : {true, false}) {
        SCOPED_TRACE(growingFirst ? "the changing image drawn first" : "the changing image drawn second");
        cache->Clear();
        for (int frame = 0; frame < 4; ++frame) {
            if (growingFirst) {
                ASSERT_NE(cache->Get(sprite, 37 + frame % 2, 38), nullptr);
            }
            ASSERT_NE(Draw(37, 37), nullptr);
            if (!growingFirst) {
                const SpriteCache::Texture* copy = cache->Get(sprite, 37 + frame % 2, 38);
                ASSERT_NE(copy, nullptr);
                EXPECT_EQ(copy->width, 38);
            }
            cache->EndFrame();
        }
        EXPECT_EQ(cache->Held(sprite), 2) << "the exact texture and the copy still drawn";
    }
}

}  // namespace

// A pipe or a device put at a picture's name is refused at once, the picture missing: the game
// neither waits on the pipe nor reads the device without end.
TEST_F(SpriteCacheTest, APipeOrADeviceAtAPicturesNameIsRefused) {
    std::string folder = ::testing::TempDir() + "chefstack-sprites-" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::mkfifo((folder + "/pipe.svg").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder + "/zero.svg");
    SDL_Renderer* drawer = renderer;
    InChild::Outcome outcome = InChild::Run([&] {
        SpriteCache odd(drawer, folder);
        return !odd.Exists("pipe") && !odd.Exists("zero") ? 0 : 1;
    });
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 0);
}
