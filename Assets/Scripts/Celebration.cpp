/*
 * Builds a short-lived overlay as a child of a target object, animates it and then removes it.
 * Play creates the flash and the pieces and keeps pointers to them for the animation. Update turns
 * elapsed time into a fraction, and Pose derives positions, sizes and alphas from that fraction
 * alone, so uneven frames do not bend the motion.
 */
#include "Assets/Scripts/Celebration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

constexpr float pi = 3.14159265f;

GameObject* Part(Scene& scene, const std::string& name, GameObject* parent, RectLayout rect) {
    GameObject* part = scene.CreateObject(name, parent);
    part->hasRect = true;
    part->rect = rect;
    return part;
}

Image* Picture(GameObject& part, const std::string& sprite, Color color) {
    auto* image = part.AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->preserveAspect = !sprite.empty();
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

Celebration* Celebration::Play(GameObject* target) {
    if (!target || !target->scene() || !target->hasRect) return nullptr;
    Scene& scene = *target->scene();
    RectLayout cover;
    cover.anchorMin = {0, 0};
    cover.anchorMax = {1, 1};
    cover.sizeDelta = {0, 0};
    GameObject* root = Part(scene, "Celebration", target, cover);
    auto* celebration = root->AddComponent<Celebration>();

    celebration->flash = Picture(*Part(scene, "Flash", root, cover), "", {1, 0.9f, 0.5f, 0});
    celebration->flash->cornerRadius = 28;
    RectLayout piece;
    piece.sizeDelta = {56, 56};
    for (int i = 0; i < pieces; ++i) {
        GameObject* part = Part(scene, "Piece" + std::to_string(i), root, piece);
        Picture(*part, i % 3 == 0 ? "fx_sparkle" : "icon_coin", {1, 1, 1, 1});
        celebration->burst.push_back(part);
    }
    // Until the first Update the pieces would otherwise sit stacked at the centre, with the flash
    // still at alpha 0.
    celebration->Pose(0);
    return celebration;
}

void Celebration::Update() {
    elapsed += Time::deltaTime;
    if (elapsed >= length) {
        // The return keeps k below 1, past which the flash's alpha would turn negative.
        gameObject().scene()->Destroy(&gameObject());
        return;
    }
    Pose(elapsed / length);
}

void Celebration::Pose(float k) {
    // The flash comes up at once and swells a little as it fades.
    if (flash) {
        Color c = flash->color;
        c.a = 0.55f * (1 - k);
        flash->color = c;
        float swell = 0.97f + 0.06f * k;
        flash->gameObject().localScale = {swell, swell, 1};
    }
    // The burst flies out wide (the rows are wide and low), slows, falls a little and fades.
    float out = 1 - (1 - k) * (1 - k);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        // Twelve pieces stand 30 degrees apart; the half step starts them at 15, so none sets out
        // along an axis.
        float angle = 2 * pi * (static_cast<float>(i) + 0.5f) / static_cast<float>(burst.size());
        float reach = i % 2 ? 1.0f : 0.7f;
        GameObject& part = *burst[i];
        // At k = 0.5, out is already 0.75: the ellipse's half-width is 315 of 420 for odd pieces,
        // and the drop 15 of 60.
        part.rect.anchoredPosition = {std::cos(angle) * 420 * reach * out,
                                      std::sin(angle) * 90 * reach * out - 60 * k * k};
        part.localEulerAngles.z = (i % 2 ? 1 : -1) * 300 * k;
        // Grows from 0.6 to 1.1 by k = 0.25, then holds.
        float size = 0.6f + 0.5f * std::min(1.0f, 4 * k);
        part.localScale = {size, size, 1};
        if (auto* image = part.GetComponent<Image>()) {
            Color c = image->color;
            c.a = 1 - k * k;
            image->color = c;
        }
    }
}
