// The game's sound mixer: loops, cues, mutes and the limiter, on small clips made here, the
// WAV reader of the headless game, and the headless game's sound heard as the player would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/SoundMixer.h"
#include "platform/WavFile.h"
#include "tests/GameFixture.h"
#include "tests/LogCapture.h"
#include "tests/ScenePaths.h"

namespace {

// A mono mixer over clips made in the test: "Loud" (a full-scale square wave of a second),
// "Half" (half scale), "Ramp" (frame i is i * 100, 100 frames), "Short" (10 frames).
struct Clips {
    // The clips are shared pointers, so a mixer that is given one can share it with this map
    // instead of copying its samples.
    std::map<std::string, SoundMixer::ClipPointer> byName;
    Clips() {
        // Calls `value` once per frame with the frame's index. Results have to fit 16 bits,
        // because the cast doesn't clamp them.
        auto make = [](std::size_t frames, auto value) {
            auto clip = std::make_shared<SoundMixer::Clip>();
            for (std::size_t i = 0; i < frames; ++i) clip->samples.push_back(static_cast<std::int16_t>(value(i)));
            return clip;
        };
        // Five frames low, then five high: a period of 10 frames, which is 100 Hz at the mixer's
        // rate of 1000. Copies started on the same frame stay in phase, so their levels simply add
        // up.
        byName["Loud"] = make(1000, [](std::size_t i) { return (i / 5) % 2 ? 32767 : -32767; });
        byName["Half"] = make(1000, [](std::size_t i) { return (i / 5) % 2 ? 16384 : -16384; });
        // Each value tells its own frame, so one mixed sample shows where the loop stands: 8000
        // can only be frame 80.
        byName["Ramp"] = make(100, [](std::size_t i) { return static_cast<int>(i) * 100; });
        // A constant 8192 is a quarter of full scale. With no change of sign, sums over other
        // clips can be worked out by hand.
        byName["Short"] = make(10, [](std::size_t) { return 8192; });
    }
    // At a rate of 1000 a frame is one millisecond. The lookup keeps a pointer to this object, so
    // the Clips must outlive the mixer and stay where it is.
    SoundMixer Mixer() {
        return SoundMixer(1000, 1, [this](const std::string& name) {
            auto found = byName.find(name);
            // An unknown name gives a null clip, which the missing-cue check below relies on.
            return found == byName.end() ? nullptr : found->second;
        });
    }
};

// Also serves as the tests' clock: a call moves the mixer on by `frames` even when the returned
// samples are ignored.
std::vector<float> Mixed(SoundMixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * static_cast<std::size_t>(mixer.channels()));
    mixer.Mix(out.data(), frames);
    return out;
}

// One step of a 16-bit sample on the mixer's scale, where 32768 steps make 1.0; the half-scale
// 16384 comes out as 0.5.
constexpr float sampleStep = 1.0f / 32768.0f;

}  // namespace

TEST(SoundMixer, APileUpOfCuesIsTurnedDownUnderFullScaleAndQuietSoundPassesUntouched) {
    Clips clips;
    SoundMixer mixer = clips.Mixer();
    mixer.PlayOnce("Sound", "Half", 1);
    Mixed(mixer, 100);
    EXPECT_NEAR(mixer.peak(), 0.5f, 2 * sampleStep) << "one cue under the ceiling is let out as it is";

    // The half-scale cue has played 100 of its 1000 frames and is still sounding, so these come on
    // top of it.
    for (std::size_t i = 0; i < SoundMixer::maxVoices + 5; ++i) mixer.PlayOnce("Sound", "Loud", 1);
    EXPECT_EQ(mixer.voices(), SoundMixer::maxVoices) << "cues beyond the voices are left out";
    // The peak is a maximum held since the last reset; without this the first cue's 0.5 would be
    // counted in.
    mixer.ResetPeak();
    // As long as the loud clip itself, so the whole pile-up passes through the limiter in this one
    // call.
    std::vector<float> out = Mixed(mixer, 1000);
    EXPECT_GT(mixer.peakBeforeLimiter(), 20.0f);
    EXPECT_LE(mixer.peak(), SoundMixer::ceiling);
    EXPECT_GT(mixer.peak(), 0.8f) << "the pile-up is turned down, not silenced";
    // Checks the samples handed out, not just the mixer's own account of its peak.
    for (float v : out) ASSERT_LE(std::fabs(v), SoundMixer::ceiling);

    // Once the pile-up is over, the level comes back: the same half-scale cue is as loud as before.
    Mixed(mixer, 1000);
    EXPECT_EQ(mixer.voices(), 0u);
    mixer.ResetPeak();
    mixer.PlayOnce("Sound", "Half", 1);
    Mixed(mixer, 100);
    // The tolerance is wider than the two sample steps allowed before the pile-up, leaving room
    // for a gain that is almost, but not exactly, back at one.
    EXPECT_NEAR(mixer.peak(), 0.5f, 0.01f);
}

TEST(SoundMixer, LoopsGoRoundAndAMutedLoopKeepsItsPlace) {
    Clips clips;
    SoundMixer mixer = clips.Mixer();
    mixer.PlayLoop("Music", "Ramp");
    EXPECT_EQ(mixer.Looping("Music"), "Ramp");
    // Two and a half turns of the 100-frame clip, which leaves the loop at frame 50.
    std::vector<float> out = Mixed(mixer, 250);
    // Both ends of the first turn, the first frame after the wrap, and the last one mixed: frame
    // 249 is frame 49 of the third turn, so 4900 steps.
    for (std::size_t i : {0u, 99u, 100u, 249u}) EXPECT_NEAR(out[i], static_cast<float>(i % 100) * 100 * sampleStep, 1e-6f) << i;

    mixer.PlayLoop("Music", "Ramp");   // asked again: goes on where it is
    mixer.SetMuted("Music", true);
    out = Mixed(mixer, 30);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[29], 0.0f);
    mixer.SetMuted("Music", false);
    out = Mixed(mixer, 1);
    // From frame 50, the 30 muted frames lead to frame 80, hence 8000 steps. A loop restarted by
    // the second PlayLoop would give 3000 here, and one paused by the mute 5000.
    EXPECT_NEAR(out[0], 80 * 100 * sampleStep, 1e-6f) << "the loop went on silently while muted";

    mixer.PlayLoop("Music", "Half");   // another clip takes the channel's place
    EXPECT_EQ(mixer.Looping("Music"), "Half");
    // Still one voice: the new loop replaced the old one and was not mixed on top of it.
    EXPECT_EQ(mixer.voices(), 1u);
    mixer.Stop("Music");
    EXPECT_EQ(mixer.Looping("Music"), "");
    mixer.ResetPeak();
    Mixed(mixer, 10);
    EXPECT_EQ(mixer.peak(), 0.0f);
}

TEST(SoundMixer, CuesEndAndAMutedChannelPlaysNone) {
    Clips clips;
    SoundMixer mixer = clips.Mixer();
    mixer.PlayLoop("Music", "Ramp");
    mixer.PlayOnce("Sound", "Short", 1);
    mixer.PlayOnce("Sound", "Short", 0.5f);
    mixer.PlayOnce("Sound", "Short", 0);          // silent: not played
    mixer.PlayOnce("Sound", "NoSuchClip", 1);     // missing: not played
    EXPECT_EQ(mixer.voices(), 3u);
    // Twice the length of the short cues, so both run out inside this call.
    std::vector<float> out = Mixed(mixer, 20);
    // Frame 1 is read because the ramp is zero at frame 0. The sum is 100 + 8192 + 4096 = 12388
    // steps, about 0.38, low enough for the limiter to leave it alone.
    EXPECT_NEAR(out[1], (100 + 8192 * 1.5f) * sampleStep, 1e-3f) << "the loop and both cues, the second at half volume";
    EXPECT_EQ(mixer.voices(), 1u) << "the cues ended; the loop goes on";

    mixer.SetMuted("Sound", true);
    mixer.PlayOnce("Sound", "Short", 1);
    EXPECT_EQ(mixer.voices(), 1u) << "a cue on a muted channel is not played";
    mixer.SetMuted("Sound", false);
    // The other order from above: the cue starts while the channel is open and is muted
    // afterwards.
    mixer.PlayOnce("Sound", "Short", 1);
    mixer.SetMuted("Sound", true);                // a sounding cue falls silent with its channel
    // The loop is still going, so it has to be muted too before the peak can be zero.
    mixer.SetMuted("Music", true);
    mixer.ResetPeak();
    // Half the cue's 10 frames, so the silence comes from the mute and not from the cue having
    // ended.
    Mixed(mixer, 5);
    EXPECT_EQ(mixer.peak(), 0.0f);
}

namespace {

// Builds a WAVE file in memory, chunk by chunk, so that a case can vary a single header field.
// Without `withData` it ends after the format chunk.
std::string Wave(int format, int channels, int rate, int bits, const std::vector<int>& samples, bool withData = true) {
    std::string b = "RIFF";
    // Low byte first, as WAVE files store numbers. Masking works for negative samples too: -2000
    // is 0xF830 and goes out as 30 F8.
    auto put16 = [&](int v) { b.push_back(static_cast<char>(v & 0xff)), b.push_back(static_cast<char>((v >> 8) & 0xff)); };
    auto put32 = [&](std::uint32_t v) { put16(static_cast<int>(v & 0xffff)), put16(static_cast<int>(v >> 16)); };
    // The RIFF size stays zero in the accepted files as well, so reading them can't depend on it.
    put32(0);
    b += "WAVEfmt ";
    // Length of the PCM format chunk: the six fields that follow take 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(16);
    put16(format);
    put16(channels);
    put32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 gives 88200 and 4.
    put32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(channels * bits / 8);
    put16(bits);
    if (!withData) return b;
    b += "data";
    put32(static_cast<std::uint32_t>(samples.size() * static_cast<std::size_t>(bits / 8)));
    for (int s : samples) {
        // 8-bit WAVE samples are unsigned with silence at 128, so they are written as one raw
        // byte.
        if (bits == 8) b.push_back(static_cast<char>(s));
        else put16(s);
    }
    return b;
}

}  // namespace

TEST(WavFile, ReadsPcmToTheMixersRateAndRefusesWhatItCannotPlay) {
    // `rate` and `channels` are what the mixer asks for; the file's own are inside `bytes`.
    struct Case {
        const char* what;
        std::string bytes;
        int rate, channels;
        std::vector<std::int16_t> expected;
        int clipChannels;
    };
    // Worked results: a stereo pair 100, 300 averages to 200. Doubling the rate puts 50 between 0
    // and 100 and repeats the last frame. An 8-bit 192 becomes (192 - 128) * 256 = 16384.
    const Case cases[] = {
        {"mono as it is", Wave(1, 1, 22050, 16, {1000, -2000, 3000}), 22050, 1, {1000, -2000, 3000}, 1},
        {"mono stays mono for stereo", Wave(1, 1, 22050, 16, {1000, -2000}), 22050, 2, {1000, -2000}, 1},
        {"stereo kept for stereo", Wave(1, 2, 22050, 16, {1, 2, 3, 4}), 22050, 2, {1, 2, 3, 4}, 2},
        {"stereo mixed down", Wave(1, 2, 22050, 16, {100, 300, -100, -300}), 22050, 1, {200, -200}, 1},
        {"twice the rate halved", Wave(1, 1, 44100, 16, {0, 50, 100, 150}), 22050, 1, {0, 100}, 1},
        {"half the rate doubled", Wave(1, 1, 11025, 16, {0, 100}), 22050, 1, {0, 50, 100, 100}, 1},
        {"8-bit", Wave(1, 1, 22050, 8, {128, 192, 0}), 22050, 1, {0, 16384, -32768}, 1},
    };
    for (const Case& c : cases) {
        SoundMixer::ClipPointer clip = WavFile::Decode(c.bytes, c.what, c.rate, c.channels);
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_EQ(clip->channels, c.clipChannels) << c.what;
        EXPECT_EQ(clip->samples, c.expected) << c.what;
    }

    // The text each refusal must contain, with its file. A missing data chunk and an empty one
    // give the same message.
    const std::pair<const char*, std::string> refused[] = {
        {"not a WAVE file", "RIFF0000AVI LIST"},
        {"only PCM sound is read", Wave(3, 1, 22050, 32, {0, 0})},
        {"only 8- or 16-bit", Wave(1, 1, 22050, 24, {0, 0, 0})},
        {"has no sound data", Wave(1, 1, 22050, 16, {}, false)},
        {"has no sound data", Wave(1, 1, 22050, 16, {})},
    };
    for (const auto& [problem, bytes] : refused) {
        try {
            WavFile::Decode(bytes, "Broken.wav", 22050, 1);
            ADD_FAILURE() << "accepted: " << problem;
        } catch (const JsonIO::Error& e) {
            // The message must name both the problem and the file.
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Broken.wav"), std::string::npos) << e.what();
        }
    }
}

// The headless game mixes its sound in game time: the music plays from the start, a press is
// heard, a muted channel is not, and the shipped cues all at once stay under full scale.
TEST(HeadlessSound, TheGameIsHeardAndItsCuesPileUpUnderFullScale) {
    // Set up before the game, so warnings from its start are counted as well.
    LogCapture log;
    GameFixture game;
    // Attached before Start, so the mixer is there when the music begins.
    SoundMixer& mixer = game.backend.MixSound(CHEF_DATA_DIR "/audio");
    game.Start();
    game.RunFrames(30);
    EXPECT_EQ(mixer.Looping("Music"), "Music");
    EXPECT_GT(mixer.peak(), 0.01f) << "the music is heard";

    game.Press(ScenePaths::settingsButton);
    game.Press(ScenePaths::musicSwitch);
    game.Press(ScenePaths::settingsPanel + "/Box/Close");
    // Time for the cues of the three presses to end, leaving the muted loop as the one voice.
    game.RunSeconds(2);
    EXPECT_EQ(mixer.voices(), 1u) << "only the music goes on, muted";
    mixer.ResetPeak();
    game.RunFrames(30);
    EXPECT_EQ(mixer.peak(), 0.0f) << "with the music off and no press, nothing is heard";
    game.Press(ScenePaths::settingsButton);
    // The muted music still holds its voice; the second is the press, whose channel was not
    // switched off.
    EXPECT_EQ(mixer.voices(), 2u);
    game.RunFrames(10);
    EXPECT_GT(mixer.peak(), 0.01f) << "the press is heard";

    // Twelve cues asked for twice with no frame run between them, so they start together and their
    // levels add up.
    for (const char* cue : {"BarrierOpen", "Boost", "Cash", "Collect", "NewFloor", "Notification", "Purchased",
                            "Rewarded", "Upgrade", "Tap", "Popup", "Paper"})
        for (int i = 0; i < 2; ++i) game.backend.audio().PlayOnce("Sound", cue, 1);
    game.RunSeconds(3);
    EXPECT_GT(mixer.peakBeforeLimiter(), 1.0f) << "the cues add up past full scale";
    EXPECT_LE(mixer.peak(), SoundMixer::ceiling);
    EXPECT_EQ(log.Count("warning"), 0) << log.All();
}
