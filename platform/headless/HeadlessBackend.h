#pragma once
// The backend for tests, simulation and CI: a fixed frame time, no window, silent audio,
// and a record of the web addresses the game opened. Asked to, it also mixes the game's
// sound in game time, as a device would play it, so that a test can hear how loud it gets.
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Canvas.h"
#include "platform/SoundMixer.h"

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float frameTime = 1.0f / 60.0f) : frameTime(frameTime) {}

    float NextFrameTime() override;
    AudioOutput& audio() override { return sound; }
    bool OpenURL(const std::string& url) override {
        openedUrls.push_back(url);
        return !refuseUrls;
    }
    CanvasRect SafeArea() const override { return safeArea; }
    Vec2 ScreenSize() const override { return canvasSize; }
    Vec2 CanvasSize() const override { return canvasSize; }
    // Plays as in a window of this shape, the whole canvas safe.
    void SetWindowShape(float width, float height) {
        canvasSize = Canvas::SizeFor(width, height);
        safeArea = {0, 0, canvasSize.x, canvasSize.y};
    }

    // A clipboard as a browser's: one that refuses, one that answers only when the test says.
    void CopyText(const std::string& text, std::function<void(bool)> done) override {
        Answer([this, text, done] { done(!clipboardRefuses && SetClipboardText(text)); });
    }
    void PasteText(std::function<void(std::optional<std::string>)> done) override {
        Answer([this, done] { done(clipboardRefuses ? std::nullopt : std::optional<std::string>(GetClipboardText())); });
    }
    void AnswerClipboard() {
        std::vector<std::function<void()>> answers;
        answers.swap(clipboardQuestions);
        for (auto& answer : answers) answer();
    }
    bool clipboardRefuses = false;
    bool clipboardAnswersLater = false;

    // From now on every cue and loop is also mixed, a frame's worth each frame, from the WAV
    // files in `audioFolder` (mixer().peak() is the loudest sample let out). What plays
    // already is not heard: call it before the game starts. Returns the mixer.
    SoundMixer& MixSound(const std::string& audioFolder, int rate = 22050, int channels = 1);
    // The mixer, once MixSound() was called (null before).
    SoundMixer* mixer() { return mixing.get(); }

    float frameTime;
    SilentAudio sound;
    std::vector<std::string> openedUrls;
    bool refuseUrls = false;   // OpenURL fails, as on a desktop without an opener

    Vec2 canvasSize{Canvas::width, Canvas::height};
    CanvasRect safeArea{0, 0, Canvas::width, Canvas::height};

private:
    void Answer(std::function<void()> answer) {
        if (clipboardAnswersLater) clipboardQuestions.push_back(std::move(answer));
        else answer();
    }
    std::vector<std::function<void()>> clipboardQuestions;
    std::unique_ptr<SoundMixer> mixing;
};
