#include "platform/SkeletonAnimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/Canvas.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {

constexpr float toRadians = 3.14159265358979f / 180.0f;

// {a, b, c, d, tx, ty}: x' = a*u + c*v + tx, y' = b*u + d*v + ty.
using Affine = std::array<float, 6>;

Affine Multiply(const Affine& p, const Affine& q) {
    return {p[0] * q[0] + p[2] * q[1], p[1] * q[0] + p[3] * q[1], p[0] * q[2] + p[2] * q[3],
            p[1] * q[2] + p[3] * q[3], p[0] * q[4] + p[2] * q[5] + p[4], p[1] * q[4] + p[3] * q[5] + p[5]};
}

Affine Placement(float x, float y, float degrees, float scaleX, float scaleY) {
    float c = std::cos(degrees * toRadians), s = std::sin(degrees * toRadians);
    return {c * scaleX, s * scaleX, -s * scaleY, c * scaleY, x, y};
}

// Cosine and sine with exact quarter and half turns, so a figure turned around twice
// is drawn exactly where it started.
void Turn(float degrees, float& c, float& s) {
    c = std::cos(degrees * toRadians);
    s = std::sin(degrees * toRadians);
    for (float* v : {&c, &s}) {
        if (std::fabs(*v) < 1e-6f) *v = 0;
        if (std::fabs(*v - 1) < 1e-6f) *v = 1;
        if (std::fabs(*v + 1) < 1e-6f) *v = -1;
    }
}

// The object's rotation and scale as seen on the canvas: the 3D turn of every object up
// the chain (z, then x, then y, as the scene applies them) seen straight on.
std::array<float, 9> ObjectLinear(const GameObject& object) {
    float cx, sx, cy, sy, cz, sz;
    Turn(object.localEulerAngles.x, cx, sx);
    Turn(object.localEulerAngles.y, cy, sy);
    Turn(object.localEulerAngles.z, cz, sz);
    // Ry * Rx * Rz
    std::array<float, 9> r{cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx,
                           cx * sz,                cx * cz,                 -sx,
                           -sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx};
    Vec3 scale = object.localScale;
    for (int i = 0; i < 3; ++i) {
        r[i * 3] *= scale.x;
        r[i * 3 + 1] *= scale.y;
        r[i * 3 + 2] *= scale.z;
    }
    if (!object.parent()) return r;
    std::array<float, 9> p = ObjectLinear(*object.parent()), out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i * 3 + j] = p[i * 3] * r[j] + p[i * 3 + 1] * r[3 + j] + p[i * 3 + 2] * r[6 + j];
    return out;
}

// Each unknown name is reported once for the whole game, however many figures ask.
void WarnOnce(const std::string& line) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(line).second) Log::Warning(line);
}

}  // namespace

// ---- playing ----

void SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (track < 0 || track >= maxTracks) {
        Warn("no animation track " + std::to_string(track));
        return;
    }
    if (!EnsureData()) return;
    Sync();
    int index = skeletonData->FindAnimation(name);
    if (index < 0) {
        Warn("no animation '" + name + "'");
        return;
    }
    if (static_cast<int>(tracks.size()) <= track) tracks.resize(track + 1);
    Track& t = tracks[track];
    if (t.animation == index && t.loop && loop) return;
    if (t.animation >= 0 && mixDuration > 0) {
        t.previous = t.animation;
        t.previousLoop = t.loop;
        t.previousTime = t.time;
        t.mix = 0;
    } else {
        t.previous = -1;
        t.mix = 1;
    }
    t.animation = index;
    t.loop = loop;
    t.time = 0;
    poseDirty = true;
}

void SkeletonAnimation::ClearTrack(int track) {
    Sync();
    if (track < 0 || track >= static_cast<int>(tracks.size())) return;
    tracks[track] = Track{};
    poseDirty = true;
}

void SkeletonAnimation::SetSkin(const std::string& name) {
    if (!EnsureData()) return;
    int index = skeletonData->FindSkin(name);
    if (index < 0) {
        Warn("no skin '" + name + "'");
        return;
    }
    skinIndex = index;
    skinName = name;
}

void SkeletonAnimation::SetToSetupPose() {
    if (!EnsureData()) return;
    Sync();
    skeletonData->SetupPose(pose);
    poseDirty = false;
}

// ---- reading ----

std::string SkeletonAnimation::AnimationName(int track) const {
    if (!EnsureData() || track < 0 || track >= static_cast<int>(tracks.size()) || tracks[track].animation < 0) return "";
    return skeletonData->animations[tracks[track].animation].name;
}

void SkeletonAnimation::SetTimeScale(float scale) {
    Sync();
    timeScale = scale;
    syncedScale = scale;
}

float SkeletonAnimation::TrackTime(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks.size())) return 0;
    Sync();
    return static_cast<float>(tracks[track].time);
}

const SkeletonData* SkeletonAnimation::data() const { return EnsureData() ? skeletonData.get() : nullptr; }

const SkeletonPose& SkeletonAnimation::Pose() const {
    if (!EnsureData()) return pose;
    Sync();
    if (!poseDirty) return pose;
    skeletonData->SetupPose(pose);
    for (const Track& t : tracks) {
        if (t.animation < 0) continue;
        float alpha = 1;
        if (t.previous >= 0 && t.mix < 1) {
            skeletonData->Apply(t.previous, static_cast<float>(t.previousTime), t.previousLoop, 1, pose);
            alpha = t.mix;
        }
        skeletonData->Apply(t.animation, static_cast<float>(t.time), t.loop, alpha, pose);
    }
    poseDirty = false;
    return pose;
}

bool SkeletonAnimation::BoneTransform(const std::string& bone, float out[6]) const {
    int index = EnsureData() ? skeletonData->FindBone(bone) : -1;
    if (index < 0) return false;
    std::vector<float> world;
    WorldTransforms(world);
    std::copy_n(world.begin() + index * 6, 6, out);
    return true;
}

// Every bone's placement in the figure's space, six numbers per bone.
void SkeletonAnimation::WorldTransforms(std::vector<float>& world) const {
    const SkeletonPose& p = Pose();
    const auto& bones = skeletonData->bones;
    world.resize(bones.size() * 6);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const auto& b = p.bones[i];
        Affine local = Placement(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        if (bones[i].parentIndex >= 0) {
            Affine parent;
            std::copy_n(world.begin() + bones[i].parentIndex * 6, 6, parent.begin());
            local = Multiply(parent, local);
        }
        std::copy(local.begin(), local.end(), world.begin() + i * 6);
    }
}

// ---- drawing ----

const std::array<float, 9>& SkeletonAnimation::CanvasLinear() const {
    // Figures stand still far more often than anything up their chain turns or grows.
    std::size_t n = 0;
    bool same = !canvasLinearOf.empty();
    auto check = [&](float v) {
        if (n == canvasLinearOf.size()) {
            canvasLinearOf.push_back(v);
            same = false;
        } else if (std::memcmp(&canvasLinearOf[n], &v, sizeof v) != 0) {
            canvasLinearOf[n] = v;
            same = false;
        }
        ++n;
    };
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const Vec3& v : {o->localEulerAngles, o->localScale}) {
            check(v.x);
            check(v.y);
            check(v.z);
        }
    if (n != canvasLinearOf.size()) {
        canvasLinearOf.resize(n);
        same = false;
    }
    if (!same) canvasLinear = ObjectLinear(gameObject());
    return canvasLinear;
}

void SkeletonAnimation::AppendDraws(std::vector<SpriteDraw>& out) const { AppendDraws(out, gameObject().position()); }

void SkeletonAnimation::AppendDraws(std::vector<SpriteDraw>& out, Vec3 worldPosition) const {
    if (!EnsureData() || !isActiveAndEnabled()) return;
    std::vector<float>& world = worldScratch;
    WorldTransforms(world);

    Vec3 position = worldPosition * Canvas::pixelsPerUnit;
    const std::array<float, 9>& linear = CanvasLinear();
    Affine placed{linear[0], linear[3], linear[1], linear[4], position.x, position.y};
    // Pictures are rasterised at their size under the object's scale only, not under the
    // animated bone scale, so that a breathing figure does not ask for a new picture each frame.
    float scaleU = std::hypot(placed[0], placed[1]), scaleV = std::hypot(placed[2], placed[3]);

    const SkeletonPose& p = Pose();
    const auto& slots = skeletonData->slots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SkeletonAttachmentData* a = skeletonData->Attachment(skinIndex, static_cast<int>(i), p.attachments[i]);
        if (!a) continue;
        Affine bone;
        std::copy_n(world.begin() + slots[i].boneIndex * 6, 6, bone.begin());
        Affine part = Multiply(Placement(a->x, a->y, a->rotation, a->width, a->height), Affine{1, 0, 0, 1, -0.5f, -0.5f});
        Affine m = Multiply(placed, Multiply(bone, part));
        SpriteDraw draw;
        draw.sprite = a->sprite;
        std::copy(m.begin(), m.end(), draw.m);
        const Color& s = slots[i].color;
        draw.tint = {s.r * color.r, s.g * color.g, s.b * color.b, s.a * color.a};
        draw.pixelSize = {a->width * scaleU, a->height * scaleV};
        out.push_back(std::move(draw));
    }
}

// ---- frame ----

void SkeletonAnimation::Awake() {
    syncedAt = Time::time;
    syncedScale = timeScale;
    if (!EnsureData()) return;
    if (!skin.empty()) SetSkin(skin);
    if (!animation.empty()) SetAnimation(0, animation, true);
}

void SkeletonAnimation::Update() { Sync(); }

// Clocks are brought up to the frame's game time only when the figure is read or changed:
// a kitchen full of chefs costs nothing per frame when nobody looks (headless play).
void SkeletonAnimation::Sync() const {
    double now = Time::time;
    if (now <= syncedAt) {
        syncedAt = now;  // a new run of the game clock
        syncedScale = timeScale;
        return;
    }
    double elapsed = now - syncedAt;
    syncedAt = now;
    float scale = syncedScale;
    syncedScale = timeScale;
    if (tracks.empty() || !skeletonData) return;
    float delta = static_cast<float>(elapsed) * scale;
    for (Track& t : tracks) {
        if (t.animation < 0) continue;
        t.time = Advance(t.time, delta, t.loop, skeletonData->animations[t.animation].duration);
        if (t.previous < 0) continue;
        // Blending runs on real time, so a frozen figure still shows its new animation.
        t.previousTime = Advance(t.previousTime, delta, t.previousLoop, skeletonData->animations[t.previous].duration);
        t.mix = mixDuration > 0 ? std::min(1.0f, t.mix + static_cast<float>(elapsed) / mixDuration) : 1;
        if (t.mix >= 1) t.previous = -1;
    }
    poseDirty = true;
}

// Loops keep their clock within one loop, so that hours of play lose no precision.
double SkeletonAnimation::Advance(double time, float delta, bool loop, float duration) {
    time += delta;
    if (!loop) return std::clamp(time, 0.0, static_cast<double>(duration));
    if (!(duration > 0)) return 0;
    // A frame moves the clock by far less than a loop: one step back is the common case.
    if (time >= duration) time -= duration;
    else if (time < 0) time += duration;
    if (time >= 0 && time < duration) return time;
    time = std::fmod(time, static_cast<double>(duration));
    return time < 0 ? time + duration : time;
}

void SkeletonAnimation::Bind(FieldBinder& b) {
    b("skeleton", skeleton);
    b("animation", animation);
    b("skin", skin);
    b("timeScale", timeScale);
    b("mixDuration", mixDuration);
    b("color", color);
}

// ---- data ----

bool SkeletonAnimation::EnsureData() const {
    if (loaded && loadedName == skeleton) return skeletonData != nullptr;
    // A figure given another skeleton starts afresh: indices of the old one mean nothing.
    loaded = true;
    loadedName = skeleton;
    skeletonData = skeleton.empty() ? nullptr : SkeletonData::Get(skeleton);
    tracks.clear();
    skinIndex = 0;
    skinName = "default";
    pose = {};
    poseDirty = true;
    return skeletonData != nullptr;
}

void SkeletonAnimation::Warn(const std::string& what) const {
    WarnOnce("skeleton '" + skeleton + "': " + what + "; keeping what it plays");
}
