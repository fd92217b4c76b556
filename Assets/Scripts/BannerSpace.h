#pragma once
// Gives the banner its own strip of the screen: while the banner is up, the game's area
// (`content`) ends above it, so the banner never covers the bottom bar or a control; when
// the banner is hidden, destroyed or never loaded, the game has the strip back. While the
// first banner is still on its way (the ad SDK starting, the banner loading) the strip is
// kept free already, `reserve` canvas units of it: the bottom bar does not jump up under
// the player's finger a second after the game appears.
#include "platform/Component.h"
#include "platform/Vec3.h"

class GameObject;

class BannerSpace : public Component {
public:
    BannerSpace() { wantsUpdate = true; }

    GameObject* content = nullptr;      // the game's area, above the banner
    float reserve = 0;                  // canvas units kept free while the first banner loads
    GameObject* placeholder = nullptr;  // shown in the kept strip until the banner is there
    float given = 0;                    // canvas units of the strip taken from it now

    void Start() override;
    void Update() override;
    void Bind(FieldBinder& binder) override;

private:
    float BannerHeight();
    void Give(float height);
    void ShowPlaceholder();

    bool awaiting = true;               // no banner has been shown or has failed yet

    Vec2 basePosition{};
    Vec2 baseSize{};
};
