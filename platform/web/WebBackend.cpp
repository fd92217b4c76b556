/*
 * Runs the game inside a browser page: it gathers what the page reports, measures frame time and
 * sends each frame to the page's script. Queue puts page events on a shared list, and PollEvents
 * later hands them to the Application in the order they came. One WebView, refitted at
 * construction and at every Draw, turns page pixels into canvas units for input and the reverse
 * for drawing.
 */
#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/Application.h"
#include "platform/Input.h"

EM_JS(int, web_canvas_width, (), { return ChefWeb.canvasWidth(); });
EM_JS(int, web_canvas_height, (), { return ChefWeb.canvasHeight(); });
EM_JS(void, web_frame_begin, (int w, int h), { ChefWeb.begin(w, h); });
EM_JS(void, web_frame_end, (), { ChefWeb.end(); });
EM_JS(int, web_open_url, (const char* url), {
    try { return window.open(UTF8ToString(url), "_blank") ? 1 : 0; } catch (e) { return 0; }
});
EM_JS(int, web_pictures_ready, (), { return ChefWeb.picturesReady() ? 1 : 0; });
// The phone's safe-area insets in device pixels: top, right, bottom, left.
EM_JS(float, web_inset, (int side), { return ChefWeb.inset(side); });

namespace {
// In seconds: after a stall of 3000 ms NextFrameTime gives 0.1, so the game does not leap ahead.
constexpr double longestFrame = 0.1;
}

std::vector<WebBackend::PageEvent>& WebBackend::Pending() {
    static std::vector<PageEvent> events;
    return events;
}

void WebBackend::Queue(EventKind kind, float x, float y, float amount) { Pending().push_back({kind, x, y, amount}); }

WebBackend::WebBackend() {
    UpdateView();
    lastFrame = emscripten_get_now();
}

void WebBackend::UpdateView() { view.Fit(web_canvas_width(), web_canvas_height()); }

void WebBackend::PollEvents(Application& app) {
    std::vector<PageEvent> events;
    // The list is taken whole before any handler runs, so an event queued meanwhile waits for the
    // next poll and cannot upset the loop.
    events.swap(Pending());
    for (const PageEvent& e : events) {
        // Asked anew for each event, since a Hidden or Shown earlier in the same batch can change
        // the answer.
        bool pointerAllowed = !app.inBackground();
        Vec2 at = view.ToCanvas({e.x, e.y});
        switch (e.kind) {
            case EventKind::Down: if (pointerAllowed) app.PointerDown(at); break;
            case EventKind::Move: if (pointerAllowed) app.PointerMove(at); break;
            case EventKind::Up: if (pointerAllowed) app.PointerUp(at); break;
            case EventKind::Wheel: if (pointerAllowed) app.Scroll(at, e.amount); break;
            case EventKind::Hidden: app.SetBackground(true); break;
            case EventKind::Shown:
                app.SetBackground(false);
                lastFrame = emscripten_get_now();   // the time away is not one long frame
                break;
            case EventKind::Key: Input::PressKey(static_cast<Key>(static_cast<int>(e.x))); break;
        }
    }
}

float WebBackend::NextFrameTime() {
    double now = emscripten_get_now();
    double seconds = (now - lastFrame) / 1000.0;
    lastFrame = now;
    return static_cast<float>(std::clamp(seconds, 0.0, longestFrame));
}

void WebBackend::Draw(Scene& scene) {
    // Comes first, because the size sent to the page and the positions drawn come from this fit.
    UpdateView();
    web_frame_begin(view.width, view.height);
    drawing.Draw(scene, view);
    if (Application* app = Application::Current())
        if (GameObject* focused = app->focus().Focused(*app)) drawing.DrawFocus(focused->WorldRect(), view);
    web_frame_end();
}

bool WebBackend::ReadyToShow() { return web_pictures_ready() != 0; }

bool WebBackend::OpenURL(const std::string& url) { return web_open_url(url.c_str()) != 0; }

CanvasRect WebBackend::SafeArea() const {
    // The window's safe rectangle, in canvas units, inside the canvas.
    float top = web_inset(0), right = web_inset(1), bottom = web_inset(2), left = web_inset(3);
    // Canvas y grows upward, so the top inset sets y1 and the bottom one y0. With no bars, 0.5
    // pixels per unit and a canvas 2000 units high, insets of 50 above and 20 below give y1 = 1900
    // and y0 = 40.
    Vec2 upperLeft = view.ToCanvas({left, top});
    Vec2 lowerRight = view.ToCanvas({view.width - right, view.height - bottom});
    float x0 = std::max(0.0f, upperLeft.x), x1 = std::min(view.size.x, lowerRight.x);
    float y0 = std::max(0.0f, lowerRight.y), y1 = std::min(view.size.y, upperLeft.y);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vec2 WebBackend::ScreenSize() const { return {static_cast<float>(view.width), static_cast<float>(view.height)}; }
