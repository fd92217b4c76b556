#include "platform/sdl/SdlBackend.h"

#include <cstdlib>

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/sdl/ImageLibrary.h"
#include "platform/sdl/UrlOpener.h"

namespace {

// The longest frame the game is told about: a stall (a slow load, a dragged window) is
// not allowed to throw the workers across the kitchen in one step.
constexpr double longestFrame = 0.1;

// Also serves a half-finished setup, where either pointer may be null. The renderer goes before
// the window it draws to, and the caller's pointers are cleared. Each call gives back one
// successful SDL_InitSubSystem.
void Release(SDL_Window*& window, SDL_Renderer*& renderer) {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace

// When a constructor throws, the destructor does not run, so each failure below has to release
// what was opened up to that point.
SdlBackend::SdlBackend(Options opts) : options(std::move(opts)) {
    // Touches arrive as touches and the mouse as the mouse, never one dressed as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // Without a display SDL falls back to drawing offscreen, and the game would run where
    // nobody sees it. Drawing offscreen is for those who ask for it (SDL_VIDEODRIVER).
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // An empty value counts as not having asked.
    bool chosen = asked && *asked;
#ifdef __linux__
    if (!chosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        throw DisplayError("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw DisplayError(SDL_GetError());
    // Initialization can succeed and still end up on a driver that shows nothing, so the driver
    // actually chosen is checked as well.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!chosen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DisplayError("no display (only the " + driver + " video driver started)");
    }
    sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (sdlWindow) sdlRenderer = SDL_CreateRenderer(sdlWindow, -1, 0);
    if (!sdlWindow || !sdlRenderer) {
        // Copied before the cleanup, whose own SDL calls could replace the error text.
        std::string reason = SDL_GetError();
        Release(sdlWindow, sdlRenderer);
        throw DisplayError(reason);
    }
    SDL_SetWindowMinimumSize(sdlWindow, 180, 320);
    // If the drawing object cannot be built, the window and renderer are released and the same
    // exception goes on to the caller.
    try {
        drawing = std::make_unique<SdlRenderer>(sdlRenderer, options.dataFolder);
    } catch (...) {
        Release(sdlWindow, sdlRenderer);
        throw;
    }
    // This only notes the folder and the library name; nothing is loaded until Update() is called.
    sound = std::make_unique<SdlAudio>(options.dataFolder + "/audio");
    // Fits the view before the first events arrive, since pointer positions are converted through
    // it.
    UpdateView();
    // The starting point from which the first NextFrameTime() measures.
    lastFrame = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
    // Textures belong to the renderer: they go first.
    drawing.reset();
    // This waits for the sound loader if it is still running, and shuts down the audio subsystem,
    // which the release below does not cover.
    sound.reset();
    Release(sdlWindow, sdlRenderer);
}

// ---- events ----

void SdlBackend::PollEvents(Application& app) {
    // The sound device opens once the first frame is on screen, which does not wait for it.
    if (frameShown) sound->Update();
    // Hidden, the game sleeps until something happens instead of spinning.
    if (app.inBackground()) SDL_WaitEventTimeout(nullptr, 100);
    // The wait above is given no event to fill in, so whatever woke it is still in the queue for
    // this loop.
    SDL_Event e;
    // Quitting is tested before each poll, so events queued behind a quit are left alone.
    while (!app.quitting() && SDL_PollEvent(&e)) {
        // Asked anew for each event, because one earlier in the same batch may have changed it. It
        // blocks new presses and scrolling only; moves and releases still pass, so a press begun
        // before the game was hidden can end.
        bool pointerAllowed = !app.inBackground();
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: app.Quit(); break;
            case SDL_APP_WILLENTERBACKGROUND: app.SetBackground(true); break;
            case SDL_APP_DIDENTERFOREGROUND: app.SetBackground(false); break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e.window, app); break;
            case SDL_RENDER_TARGETS_RESET:
            // After these events, what textures held, or the textures themselves, may be lost, so
            // cached drawings have to be made again.
            case SDL_RENDER_DEVICE_RESET: drawing->ClearCaches(); break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse and finger share one pointer: whichever goes down first holds it, and the
                // other is ignored until it is released.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown || !pointerAllowed) break;
                mouseDown = true;
                app.PointerDown(WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only during a press that was accepted; plain hovering is not
                // passed on.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                app.PointerMove(WindowToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release whose press was refused is dropped too, so the application gets no
                // PointerUp without a PointerDown.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
                mouseDown = false;
                app.PointerUp(WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID || !pointerAllowed) break;
                // Positive turns away from the player, which brings the top of a list into view.
                float amount = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
                Vec2 at{static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)};
                if (amount != 0) app.Scroll(WindowToCanvas(at), amount);
                break;
            }
            // One finger is the pointer; others are ignored until it lifts.
            case SDL_FINGERDOWN:
                if (fingerDown || mouseDown || !pointerAllowed) break;
                fingerDown = true;
                // Later moves and lifts are matched against this id, so a second finger can
                // neither drag nor release the pointer.
                finger = e.tfinger.fingerId;
                app.PointerDown(FingerToCanvas(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (fingerDown && e.tfinger.fingerId == finger) app.PointerMove(FingerToCanvas(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (!fingerDown || e.tfinger.fingerId != finger) break;
                fingerDown = false;
                app.PointerUp(FingerToCanvas(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;   // held down is one press
                switch (e.key.keysym.sym) {
                    case SDLK_s: Input::PressKey(Key::S); break;
                    case SDLK_ESCAPE: Input::PressKey(Key::Escape); break;
                    case SDLK_SPACE: Input::PressKey(Key::Space); break;
                    case SDLK_AC_BACK: Input::PressKey(Key::Back); break;
                    case SDLK_TAB: Input::PressKey((e.key.keysym.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab); break;
                    case SDLK_UP: Input::PressKey(Key::Up); break;
                    case SDLK_DOWN: Input::PressKey(Key::Down); break;
                    case SDLK_LEFT: Input::PressKey(Key::Left); break;
                    case SDLK_RIGHT: Input::PressKey(Key::Right); break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER: Input::PressKey(Key::Enter); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& e, Application& app) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST: app.SetBackground(true); break;
        // Shown again counts as coming back: some drivers hide and show the window once
        // while it is being set up.
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: app.SetBackground(false); break;
        // Refitted at once rather than at the next draw, so pointer events later in the same batch
        // are converted with the new size.
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateView(); break;
        case SDL_WINDOWEVENT_CLOSE: app.Quit(); break;
        default: break;
    }
}

// ---- time ----

float SdlBackend::NextFrameTime() {
    double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Seconds since the previous call took its time stamp; the counter difference is taken in
    // whole ticks before the conversion.
    auto elapsed = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - lastFrame) / frequency; };
    // The first frame is shown as soon as it is ready: the window has only just opened.
    if (Time::targetFrameRate > 0 && !firstFrame) {
        // At 60 frames a second the target is 16.7 ms. If 10 ms have passed, 6.7 remain and the
        // delay is cut to 6, so rounding does not lengthen the sleep. Remainders of a millisecond
        // or less are not slept at all.
        double target = 1.0 / Time::targetFrameRate;
        double wait = target - elapsed();
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    // Measured again, so that the time slept is part of the frame.
    double seconds = elapsed();
    lastFrame = SDL_GetPerformanceCounter();
    firstFrame = false;
    // A stall of 2 seconds is reported as 0.1. The rest is dropped, not carried over, since the
    // time stamp has already moved on.
    return static_cast<float>(std::min(seconds, longestFrame));
}

// ---- drawing ----

void SdlBackend::UpdateView() {
    // The renderer's size is in pixels, which on a high-density screen exceeds the window's size.
    // The window's size is used only if the renderer cannot tell.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer, &w, &h) != 0) SDL_GetWindowSize(sdlWindow, &w, &h);
    canvasView.Fit(w, h);
}

void SdlBackend::Render(Scene& scene, bool withFocus) {
    UpdateView();
    drawing->BeginFrame();
    drawing->Draw(scene, canvasView);
    if (Application* app = Application::Current(); app && withFocus)
        if (GameObject* focused = app->focus().Focused(*app)) drawing->DrawFocus(focused->WorldRect(), canvasView);
    if (options.simulateNotch) drawing->DrawDeviceFrame(canvasView);
}

void SdlBackend::Draw(Scene& scene) {
    // Another scene took over (the game after the loading screen): the pictures and texts of
    // the one before are given back before the new one's are made, instead of being held
    // beside them until they go unused for long enough.
    if (drawnScene && drawnScene != &scene) {
        drawing->texts().Clear();
        drawing->sprites().Clear();
    }
    drawnScene = &scene;
    Render(scene);
    SDL_RenderPresent(sdlRenderer);
    drawing->EndFrame();
    frameShown = true;
}

bool SdlBackend::CaptureScreenshot(const std::string& path) {
    // Drawn afresh: what was presented last is gone from the back buffer.
    if (Scene* scene = Scene::Current()) Render(*scene, false);
    int w = canvasView.outputWidth(), h = canvasView.outputHeight();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool saved = shot && SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (saved) {
        // The screen is opaque, whatever the renderer keeps in its alpha channel.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
        }
        const ImageLibrary* images = ImageLibrary::Get();
        if (!images) SDL_SetError("%s", ImageLibrary::Failure().c_str());
        saved = images && images->SavePNG(shot, path.c_str()) == 0;
    }
    if (!saved) Log::Warning("screenshot " + path + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return saved;
}

// ---- the device ----

bool SdlBackend::OpenURL(const std::string& url) {
    std::string why;
    if (UrlOpener::Open(url, why)) return true;
    Log::Warning("cannot open " + url + ": " + why);
    return false;
}

bool SdlBackend::SetClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

std::string SdlBackend::GetClipboardText() {
    char* text = SDL_GetClipboardText();   // never null: empty when there is nothing
    // SDL allocated the text and it has to go back through SDL_free, so the caller receives a copy
    // of its own.
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

CanvasRect SdlBackend::SafeArea() const {
    Vec2 canvas = canvasView.canvasSize();
    if (!options.simulateNotch) return {0, 0, canvas.x, canvas.y};
    return {0, notchBottom, canvas.x, canvas.y - notchTop - notchBottom};
}

Vec2 SdlBackend::ScreenSize() const {
    return {static_cast<float>(canvasView.outputWidth()), static_cast<float>(canvasView.outputHeight())};
}

// ---- coordinates ----

Vec2 SdlBackend::WindowToCanvas(Vec2 p) const {
    // Mouse positions come in window units, while the view works in output pixels. With a window
    // 400 wide and an output of 800 the factor is 2, so x = 100 becomes pixel 200 before the view
    // converts it. A window of zero size uses a factor of 1, avoiding a division by zero.
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    float fx = w > 0 ? static_cast<float>(canvasView.outputWidth()) / w : 1;
    float fy = h > 0 ? static_cast<float>(canvasView.outputHeight()) / h : 1;
    return canvasView.ToCanvas({p.x * fx, p.y * fy});
}

Vec2 SdlBackend::CanvasToWindow(Vec2 p) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    // The reverse of WindowToCanvas(), with the steps in reverse order: first to output pixels,
    // then to window units. In the same example the factor is 0.5, and pixel 200 goes back to 100.
    Vec2 s = canvasView.ToScreen(p);
    float fx = canvasView.outputWidth() > 0 ? static_cast<float>(w) / canvasView.outputWidth() : 1;
    float fy = canvasView.outputHeight() > 0 ? static_cast<float>(h) / canvasView.outputHeight() : 1;
    return {s.x * fx, s.y * fy};
}

Vec2 SdlBackend::FingerToCanvas(float x, float y) const {
    // SDL gives finger positions as fractions of the window, from 0 to 1, so the output size alone
    // is enough: 0.5 across 800 pixels is pixel 400.
    return canvasView.ToCanvas({x * canvasView.outputWidth(), y * canvasView.outputHeight()});
}
