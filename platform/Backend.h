#pragma once
// What differs between the desktop window and the headless game: time, input, drawing,
// sound output, the screen and a few services of the device.
#include <functional>
#include <optional>
#include <string>

#include "platform/AudioOutput.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"

class Application;
class Scene;

class Backend {
public:
    virtual ~Backend() = default;

    // Collects input and window events and hands them to the application (taps, keys,
    // background, closing).
    virtual void PollEvents(Application& /*app*/) {}
    // Seconds the coming frame lasts: fixed when headless, measured and paced on the desktop.
    virtual float NextFrameTime() = 0;
    // Draws the scene (nothing when headless).
    virtual void Draw(Scene& /*scene*/) {}
    // Whether the pictures and fonts a scene about to be shown draws are at hand; a scene
    // loaded in the background waits for them (the browser's downloads) before it is shown.
    virtual bool ReadyToShow() { return true; }
    virtual AudioOutput& audio() = 0;
    // Opens a web address with the device's browser; false when it could not.
    virtual bool OpenURL(const std::string& url) = 0;
    // Writes what is on screen as a PNG; false when there is no screen.
    virtual bool CaptureScreenshot(const std::string& /*path*/) { return false; }
    // The part of the canvas that is safe from notches and rounded corners, canvas units.
    virtual CanvasRect SafeArea() const = 0;
    // Window size in pixels.
    virtual Vec2 ScreenSize() const = 0;
    // The canvas the window shows, canvas units: the reference canvas grown to the window's
    // shape (Canvas::SizeFor).
    virtual Vec2 CanvasSize() const { return {Canvas::width, Canvas::height}; }
    // The device's clipboard; a backend without one keeps the text in memory.
    virtual bool SetClipboardText(const std::string& text) {
        clipboard = text;
        return true;
    }
    virtual std::string GetClipboardText() { return clipboard; }
    // The clipboard as the game's controls use it. CopyText calls `done` with whether the text
    // is on the clipboard; PasteText with what the clipboard holds, or nothing when the device
    // would not tell. A browser answers later, on the main loop, and where it refuses lets the
    // player copy or paste by hand (it may then never answer, when the player gives up); the
    // other backends answer at once.
    virtual void CopyText(const std::string& text, std::function<void(bool copied)> done) {
        done(SetClipboardText(text));
    }
    virtual void PasteText(std::function<void(std::optional<std::string> text)> done) { done(GetClipboardText()); }

protected:
    std::string clipboard;
};
