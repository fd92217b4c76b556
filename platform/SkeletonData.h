#pragma once
// The figure of a chef, a waiter or a manager as it is authored in data/skeletons/<name>.json:
// a tree of bones with their setup pose, slots (the drawn parts, back to front) hanging on
// bones, skins that say which picture each slot shows, and animations that turn, move and
// scale bones and switch slot pictures over time.
//
// Units are canvas units (100 per world unit), y up, the origin between the figure's feet;
// angles are degrees, counter-clockwise. Animation values are relative to the setup pose:
// a rotation adds to the bone's, a translation adds to its position, a scale multiplies it.
//
//     { "name": "chef",
//       "bones": [ { "name": "root" }, { "name": "hip", "parent": "root", "y": 30 } ],
//       "slots": [ { "name": "body", "bone": "hip", "attachment": "body" } ],
//       "skins": [ { "name": "default", "attachments": [
//           { "slot": "body", "name": "body", "sprite": "chef_body", "width": 40, "height": 44, "y": 14 } ] } ],
//       "animations": [ { "name": "Idle_01", "duration": 2,
//           "bones": [ { "bone": "hip", "translate": [[0, 0, 0], [1, 0, 1.5]] } ],
//           "slots": [ { "slot": "tool", "attachment": [[0, "pan"], [1, ""]] } ] } ] }
//
// Keys are [time, value] for rotate, [time, x, y] for translate and scale and [time, name]
// for attachments ("" hides the slot). Between keys values run linearly; in a looping
// animation the stretch after the last key runs back to the first key, so every loop is
// seamless. Attachment switches hold until the next key.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Vec3.h"

struct SkeletonBoneData {
    std::string name;
    std::string parent;           // "" for the root
    float x = 0, y = 0;           // position in the parent bone's space
    float rotation = 0;           // degrees
    float scaleX = 1, scaleY = 1;
    int parentIndex = -1;         // resolved on loading; parents come before their children
    template <class V> void Fields(V& v) {
        v("name", name);
        v("parent", parent);
        v("x", x);
        v("y", y);
        v("rotation", rotation);
        v("scaleX", scaleX);
        v("scaleY", scaleY);
    }
};

struct SkeletonSlotData {
    std::string name;
    std::string bone;
    std::string attachment;       // shown in the setup pose ("" for none)
    Color color;                  // tint of the slot's picture
    int boneIndex = 0;
    int attachmentIndex = -1;     // index into attachmentNames, -1 for none
    std::vector<std::string> attachmentNames;   // every name any skin or key uses on this slot
    template <class V> void Fields(V& v) {
        v("name", name);
        v("bone", bone);
        v("attachment", attachment);
        v("color", color);
    }
};

// A picture on a slot: the sprite's unit square, scaled to width x height, turned by
// `rotation` and centred at (x, y) in the bone's space.
struct SkeletonAttachmentData {
    std::string slot;
    std::string name;
    std::string sprite;
    float width = 10, height = 10;
    float x = 0, y = 0;
    float rotation = 0;
    template <class V> void Fields(V& v) {
        v("slot", slot);
        v("name", name);
        v("sprite", sprite);
        v("width", width);
        v("height", height);
        v("x", x);
        v("y", y);
        v("rotation", rotation);
    }
};

struct SkeletonSkinData {
    std::string name;
    std::vector<SkeletonAttachmentData> attachments;
    // [slot][attachment name index]: the attachment this skin gives, or -1.
    std::vector<std::vector<int>> lookup;
    template <class V> void Fields(V& v) {
        v("name", name);
        v("attachments", attachments);
    }
};

struct SkeletonRotateKey {
    float time = 0, angle = 0;
    template <class V> void Fields(V& v) {
        v("time", time);
        v("angle", angle);
    }
};

struct SkeletonVectorKey {
    float time = 0, x = 0, y = 0;
    template <class V> void Fields(V& v) {
        v("time", time);
        v("x", x);
        v("y", y);
    }
};

struct SkeletonAttachmentKey {
    float time = 0;
    std::string name;
    int nameIndex = -1;
    template <class V> void Fields(V& v) {
        v("time", time);
        v("name", name);
    }
};

struct SkeletonBoneTimeline {
    std::string bone;
    std::vector<SkeletonRotateKey> rotate;
    std::vector<SkeletonVectorKey> translate;
    std::vector<SkeletonVectorKey> scale;   // factors; setup scale 1 means [t, 1, 1]
    int boneIndex = 0;
    template <class V> void Fields(V& v) {
        v("bone", bone);
        v("rotate", rotate);
        v("translate", translate);
        v("scale", scale);
    }
};

struct SkeletonSlotTimeline {
    std::string slot;
    std::vector<SkeletonAttachmentKey> attachment;
    int slotIndex = 0;
    template <class V> void Fields(V& v) {
        v("slot", slot);
        v("attachment", attachment);
    }
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 1;           // seconds of one loop
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
    template <class V> void Fields(V& v) {
        v("name", name);
        v("duration", duration);
        v("bones", bones);
        v("slots", slots);
    }
};

// A bone's local values and the attachment shown on each slot at one moment.
struct SkeletonPose {
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    std::vector<Bone> bones;
    std::vector<int> attachments;   // per slot: attachment name index, -1 for none
};

class SkeletonData {
public:
    std::string name;
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;       // draw order, back to front
    std::vector<SkeletonSkinData> skins;       // skins[0] is "default"
    std::vector<SkeletonAnimationData> animations;

    template <class V> void Fields(V& v) {
        v("name", name);
        v("bones", bones);
        v("slots", slots);
        v("skins", skins);
        v("animations", animations);
    }

    // ---- loading ----
    // Reads and checks a skeleton file. Throws JsonIO::Error naming the file and the field
    // when it is missing, not JSON, or names a bone, slot or attachment that does not exist.
    static SkeletonData LoadFile(const std::string& path);
    static SkeletonData LoadText(const std::string& text, const std::string& where);
    // The skeleton data/skeletons/<name>.json, read once and shared by every figure that
    // uses it. Nothing (and one log line per name) when it cannot be read.
    static std::shared_ptr<const SkeletonData> Get(const std::string& name);
    // Where Get looks when no application is running (tests); "data" by default.
    static void SetFolder(const std::string& folder);
    static void ClearCache();

    // ---- lookups (-1 when absent) ----
    int FindBone(const std::string& bone) const;
    int FindSlot(const std::string& slot) const;
    int FindSkin(const std::string& skin) const;
    int FindAnimation(const std::string& animation) const;
    // The attachment a slot shows for a name index under `skin`, falling back to the
    // default skin; nullptr when neither has one.
    const SkeletonAttachmentData* Attachment(int skin, int slot, int nameIndex) const;

    // ---- posing ----
    void SetupPose(SkeletonPose& pose) const;
    // Blends animation `animation` at `time` into `pose`: alpha 1 replaces the animated
    // values, less mixes them with what the pose holds. Attachments switch when alpha >= 0.5.
    void Apply(int animation, float time, bool loop, float alpha, SkeletonPose& pose) const;

private:
    void Resolve();
    int NameIndex(int slot, const std::string& attachment, bool add);
};
