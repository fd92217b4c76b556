#pragma once
// Gives the banner its own strip of the screen: while the banner is up, the game's area
// (`content`) ends above it, so the banner never covers the bottom bar or a control; when
// the banner is hidden, destroyed or never loaded, the game has the strip back.
#include "platform/Component.h"
#include "platform/Vec3.h"

class GameObject;

class BannerSpace : public Component {
public:
    BannerSpace() { wantsUpdate = true; }

    GameObject* content = nullptr;      // the game's area, above the banner
    float given = 0;                    // canvas units of the strip taken from it now

    void Start() override;
    void Update() override;
    void Bind(FieldBinder& binder) override;

private:
    float BannerHeight() const;
    void Give(float height);

    Vec2 basePosition{};
    Vec2 baseSize{};
};
