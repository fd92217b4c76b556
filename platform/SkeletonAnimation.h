#pragma once
// A figure played from skeleton data: chefs, waiters, managers and the decorative cooks.
// The game plays a named animation on a track, sets the time scale and the skin, and
// returns the figure to its setup pose; the desktop renderer asks for the placed parts.
//
// The tracks' clocks follow game time and are brought up to date, like the pose, only when
// someone asks (drawing, tests, a new animation), so a kitchen full of chefs costs nothing
// per frame headless. Change `timeScale` right before SetAnimation, as the workers do, so
// that the time before the change runs at the old speed.
// Names that the skeleton does not have are reported once and change nothing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/SkeletonData.h"
#include "platform/SpriteDraw.h"

class SkeletonAnimation : public Component {
public:
    SkeletonAnimation() = default;

    std::string skeleton;                 // data/skeletons/<skeleton>.json
    std::string animation;                // played looping on track 0 when the figure wakes
    std::string skin;                     // chosen when the figure wakes ("" keeps the default)
    float timeScale = 1;                  // speed of every track; 0 freezes the figure
    float mixDuration = 0.12f;            // seconds over which a new animation blends in
    Color color;                          // tint over every part

    // ---- playing ----
    // Plays `name` on `track` (0..maxTracks-1). Setting the animation that already loops on
    // the track keeps its time, so a walk that is asked for again does not stutter.
    void SetAnimation(int track, const std::string& name, bool loop);
    void ClearTrack(int track);
    // Changes the speed from now on: the time until now runs at the old speed.
    void SetTimeScale(float scale);
    void SetSkin(const std::string& name);
    // Bones and slots back to the setup pose now; the tracks pose the figure again on
    // the next frame.
    void SetToSetupPose();

    // ---- reading ----
    std::string AnimationName(int track = 0) const;
    float TrackTime(int track = 0) const;     // seconds into the current loop
    const std::string& SkinName() const { return skinName; }
    // The data in use (nullptr when the skeleton could not be read).
    const SkeletonData* data() const;
    // Bone and slot values now (setup pose when there is no data).
    const SkeletonPose& Pose() const;
    // A bone's placement in the figure's own space, canvas units: {a, b, c, d, tx, ty}.
    bool BoneTransform(const std::string& bone, float out[6]) const;

    // ---- drawing ----
    // The shown parts, back to front, placed on the canvas by the object's world position,
    // scale and rotation (a half turn about the vertical axis mirrors the figure).
    void AppendDraws(std::vector<SpriteDraw>& out) const;
    // The same, given the object's world position (a walk down the scene carries it).
    void AppendDraws(std::vector<SpriteDraw>& out, Vec3 worldPosition) const;

    static constexpr int maxTracks = 4;

    void Awake() override;
    void Update() override;
    void Bind(FieldBinder& binder) override;

private:
    struct Track {
        int animation = -1;
        bool loop = true;
        double time = 0;
        int previous = -1;          // the animation blending out
        bool previousLoop = true;
        double previousTime = 0;
        float mix = 1;              // 0 just switched .. 1 blended in
    };

    bool EnsureData() const;
    void Sync() const;
    void WorldTransforms(std::vector<float>& world) const;
    static double Advance(double time, float delta, bool loop, float duration);
    void Warn(const std::string& what) const;

    // Loaded on first use and posed on demand, also from const readers.
    mutable std::shared_ptr<const SkeletonData> skeletonData;
    mutable std::string loadedName;
    mutable bool loaded = false;
    mutable SkeletonPose pose;
    mutable bool poseDirty = true;
    mutable double syncedAt = 0;              // game time the track clocks stand at
    mutable float syncedScale = 1;            // time scale in force since then
    mutable std::vector<Track> tracks;
    mutable int skinIndex = 0;
    mutable std::string skinName = "default";
    mutable std::vector<float> worldScratch;   // bone placements, kept to spare an allocation per draw
    // The object's turn and scale on the canvas, and the turns and scales up the chain it was
    // worked out from: worked out again only when one of them is not what it was.
    mutable std::array<float, 9> canvasLinear{};
    mutable std::vector<float> canvasLinearOf;
    const std::array<float, 9>& CanvasLinear() const;
};
