#pragma once
// The desktop window: a resizable portrait window that shows the canvas scaled to fit
// (sharp on high-density screens), mouse and touch as pointer input, the wheel, keys,
// minimising and focus as the background, closing as quitting; frames paced to
// Time::targetFrameRate; sound through SDL's own audio, the device opened once the first frame is shown;
// screenshots as PNG files.
#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Backend.h"
#include "platform/sdl/CanvasView.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRenderer.h"

class SdlBackend : public Backend {
public:
    struct Options {
        int width = 540, height = 960;     // window size in screen points
        bool simulateNotch = false;        // a phone's notch, rounded corners and home bar
        std::string dataFolder = "data";   // sprites/ and audio/ are read from here
        std::string title = "Chef Stack";
    };
    // SDL could not open a window (no display, no renderer); what() is SDL's reason.
    class DisplayError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Opens the window. Throws DisplayError without a display and std::runtime_error when
    // the fonts are missing.
    explicit SdlBackend(Options options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // ---- Backend ----
    void PollEvents(Application& app) override;
    float NextFrameTime() override;
    void Draw(Scene& scene) override;
    AudioOutput& audio() override { return *sound; }
    bool OpenURL(const std::string& url) override;
    bool CaptureScreenshot(const std::string& path) override;
    CanvasRect SafeArea() const override;
    Vec2 ScreenSize() const override;
    Vec2 CanvasSize() const override { return canvasView.canvasSize(); }
    bool SetClipboardText(const std::string& text) override;
    std::string GetClipboardText() override;

    // ---- desktop ----
    // Canvas point of a position in window coordinates (what mouse events carry).
    Vec2 WindowToCanvas(Vec2 windowPoint) const;
    Vec2 CanvasToWindow(Vec2 canvasPoint) const;
    const CanvasView& view() const { return canvasView; }
    SdlRenderer& renderer() { return *drawing; }
    SDL_Window* window() const { return sdlWindow; }
    SdlAudio& sdlAudio() { return *sound; }

    // Cut off the canvas by the simulated notch (top) and home bar (bottom), canvas units.
    static constexpr float notchTop = 90;
    static constexpr float notchBottom = 60;

private:
    void HandleWindowEvent(const SDL_WindowEvent& e, Application& app);
    // `withFocus` off: without the keyboard's ring (a screenshot shows the game, not the ring).
    void Render(Scene& scene, bool withFocus = true);
    void UpdateView();
    Vec2 FingerToCanvas(float x, float y) const;

    Options options;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> drawing;
    std::unique_ptr<SdlAudio> sound;
    CanvasView canvasView;
    Uint64 lastFrame = 0;
    bool firstFrame = true;
    bool frameShown = false;      // a frame has been presented
    const Scene* drawnScene = nullptr;   // the scene of the frame presented last
    SDL_FingerID finger = 0;      // the finger that acts as the pointer
    bool fingerDown = false;
    bool mouseDown = false;
};
