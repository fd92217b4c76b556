#pragma once
// The scene object of one house ad: a full-screen card (a dim backdrop, "Watch to earn
// your reward", a countdown and a close button) or the banner strip. A rewarded card earns
// its reward when the countdown runs out and then closes; closed early it earns nothing.
// A banner or interstitial that advertises one of the game's features opens it when tapped.
#include <functional>
#include <memory>

#include "platform/BackHandler.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Label.h"

class HouseAdView : public Component, public BackHandler {
public:
    Label* countdown = nullptr;          // seconds still to watch
    Button* closeButton = nullptr;
    int length = 0;                      // seconds to watch for the reward
    bool rewarded = false;
    bool banner = false;                 // the strip stays up when tapped
    std::function<void()> openFeature;   // the advertised feature, from the game's campaign
    std::function<void()> onEarned;      // the countdown ran out
    std::function<void()> onClosed;      // the card was taken down, earned or not
    GameObject* question = nullptr;      // a rewarded card's "stop the video?", over the card

    // Starts the countdown of a rewarded card.
    void Begin();
    // Takes the card down, then raises onClosed. Nothing once closed.
    void Close();
    // The player tapped the advertised feature: a card closes first, then the feature opens.
    void OpenFeature();
    bool closed() const { return isClosed; }
    // The back key on a rewarded card that is still counting: the countdown holds and the
    // card asks before the reward is given up. Elsewhere the close control is pressed.
    bool OnBack() override;
    // The question's two answers.
    void KeepWatching();
    void GiveUp();
    bool asking() const { return isAsking; }
    ~HouseAdView() override { *alive = false; }
    // Holds false once the view is closed and expires when it is gone: holders of a
    // pointer to the view ask IsOpen before they touch it.
    std::weak_ptr<bool> lifetime() const { return alive; }
    static bool IsOpen(const std::weak_ptr<bool>& lifetime) {
        auto open = lifetime.lock();
        return open && *open;
    }
    // The same answer for a holder that asks every frame, read without taking the handle:
    // true while the view is open, false once it is closed or gone.
    std::shared_ptr<const bool> openFlag() const { return alive; }

private:
    Coroutine Countdown();
    CoroutineHandle counting;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool isClosed = false;
    bool isAsking = false;
};
