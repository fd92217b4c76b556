#pragma once
// The game in a phone's browser: a canvas filling the page, touch and mouse through pointer
// events (one finger is one press, a drag scrolls), sound through the browser's audio, and the
// page's visibility as going to the background and coming back.
#include <vector>

#include "platform/Backend.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebClipboard.h"
#include "platform/web/WebRenderer.h"
#include "platform/web/WebView.h"

class WebBackend : public Backend {
public:
    WebBackend();

    void PollEvents(Application& app) override;
    float NextFrameTime() override;
    void Draw(Scene& scene) override;
    AudioOutput& audio() override { return sound; }
    bool OpenURL(const std::string& url) override;
    CanvasRect SafeArea() const override;
    Vec2 ScreenSize() const override;
    // Every picture and both fonts fetched and decoded by the page (it fetches them from the start).
    bool ReadyToShow() override;
    Vec2 CanvasSize() const override { return view.size; }
    void CopyText(const std::string& text, std::function<void(bool)> done) override {
        WebClipboard::Copy(text, std::move(done));
    }
    void PasteText(std::function<void(std::optional<std::string>)> done) override { WebClipboard::Paste(std::move(done)); }

    // What the page reports, queued until the next frame.
    enum class EventKind { Down = 0, Move = 1, Up = 2, Wheel = 3, Hidden = 4, Shown = 5, Key = 6 };
    static void Queue(EventKind kind, float x, float y, float amount = 0);
    const WebView& canvasView() const { return view; }

private:
    struct PageEvent {
        EventKind kind;
        float x, y, amount;
    };
    static std::vector<PageEvent>& Pending();
    void UpdateView();

    WebView view;
    WebRenderer drawing;
    WebAudio sound;
    double lastFrame = 0;
};
