/*
 * Reads skeleton JSON into linked data and poses figures from it. Get loads a file once per name
 * and shares the immutable result; LoadText parses it, then Resolve checks it and replaces names
 * with indices. Posing relies on those checks and does not repeat them: sorted keys, positive
 * durations and valid indices. A caller fills a pose with SetupPose, then layers animations on it
 * with Apply, and finds the picture for a slot through Attachment. The cache and the search folder
 * share one mutex.
 */
#include "platform/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "platform/Application.h"
#include "platform/DataFile.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace {

using JsonIO::Json;

// Skeleton files leave out what keeps its default (a bone at the origin, an unscaled
// part), so absent fields keep their values; a field the record does not know is a typo
// and is refused.
template <class T>
void ReadLenient(const Json& in, T& value, const std::string& path);

// Handed to a record's Fields, which calls it once per field. It notes each name even when the
// JSON lacks it, so that the check for unknown fields afterwards has the full list.
struct LenientReader {
    const Json& in;
    std::string path;
    std::set<std::string> known;
    template <class T>
    void operator()(const char* name, T& value) {
        known.insert(name);
        auto it = in.find(name);
        if (it != in.end()) ReadLenient(*it, value, JsonIO::Child(path, name));
    }
};

template <class T>
void ReadLenient(const Json& in, T& value, const std::string& path) {
    if constexpr (JsonIO::Record<T>) {
        if (!in.is_object()) {
            JsonIO::Read(in, value, path);   // keys and colours written as lists
            return;
        }
        LenientReader reader{in, path, {}};
        value.Fields(reader);
        // Runs after Fields, because only then does `known` hold the names the record accepts.
        for (auto& [key, ignored] : in.items())
            if (!reader.known.count(key)) throw JsonIO::Error(JsonIO::Child(path, key.c_str()), "unknown field");
    } else if constexpr (JsonIO::isVector<T>) {
        if (!in.is_array()) throw JsonIO::Error(path, "expected a list, found " + JsonIO::KindOf(in));
        if (in.size() > JsonIO::maxListLength) throw JsonIO::Error(path, "list too long");
        // Clearing before resizing makes each element start from its defaults; otherwise fields
        // absent from the JSON would keep values from an earlier list.
        value.clear();
        value.resize(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) ReadLenient(in[i], value[i], JsonIO::Index(path, i));
    } else {
        JsonIO::Read(in, value, path);
    }
}

// Guarantees what Bracket's binary search needs: finite times within 0..duration, in
// non-descending order. Two keys may share a time, which makes a sudden jump.
template <class Key>
void CheckKeys(const std::vector<Key>& keys, float duration, const std::string& path) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!std::isfinite(keys[i].time) || keys[i].time < 0 || keys[i].time > duration)
            throw JsonIO::Error(JsonIO::Index(path, i), "key time outside the animation");
        if (i > 0 && keys[i].time < keys[i - 1].time)
            throw JsonIO::Error(JsonIO::Index(path, i), "keys out of time order");
    }
}

// The pair of keys around `time` and how far between them it lies. In a loop the
// stretch after the last key runs on to the first key of the next loop.
template <class Key>
void Bracket(const std::vector<Key>& keys, float time, bool loop, float duration, const Key*& from, const Key*& to, float& t) {
    // Finds the first key strictly later than `time`, so a key exactly at `time` already counts as
    // reached, and of several keys at one time the last wins. `keys` must not be empty, since
    // front() is read below.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float v, const Key& k) { return v < k.time; });
    t = 0;
    // Before the first key, a single run holds that key. A loop is still on its way from the last
    // key: with keys at 0.2 and 0.8 in a 1 second loop, time 0.1 gives span 0.4 and t = 0.3 / 0.4
    // = 0.75.
    if (after == keys.begin()) {
        from = to = &keys.front();
        if (!loop) return;
        from = &keys.back();
        float span = keys.front().time + duration - keys.back().time;
        if (span > 0) t = (time + duration - keys.back().time) / span;
        return;
    }
    from = &*(after - 1);
    // The other end of the same wrap: with those keys, time 0.9 gives t = 0.1 / 0.4 = 0.25. A
    // single run holds the last key, with t left at 0.
    if (after == keys.end()) {
        to = loop ? &keys.front() : from;
        float span = keys.front().time + duration - from->time;
        if (loop && span > 0) t = (time - from->time) / span;
        return;
    }
    to = &*after;
    float span = to->time - from->time;
    if (span > 0) t = (time - from->time) / span;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

std::mutex cacheMutex;
std::string searchFolder = "data";
// Built on first use. The functions below hold cacheMutex whenever they touch it.
std::map<std::string, std::shared_ptr<const SkeletonData>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    return cache;
}

}  // namespace

// ---- loading ----

SkeletonData SkeletonData::LoadFile(const std::string& path) {
    return LoadText(DataFile::Read(path), path);
}

SkeletonData SkeletonData::LoadText(const std::string& text, const std::string& where) {
    SkeletonData data;
    try {
        ReadLenient(JsonIO::Parse(text), data, "");
        data.Resolve();
    } catch (const JsonIO::Error& e) {
        // Name the file in front of the field.
        std::string problem = e.what();
        // The message may already begin with the field name. It is cut off here because the new
        // error gets the field again, behind the file name.
        if (!e.field.empty() && problem.rfind(e.field + ": ", 0) == 0) problem = problem.substr(e.field.size() + 2);
        throw JsonIO::Error(e.field.empty() ? where : where + ": " + e.field, problem);
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Get(const std::string& name) {
    // Held through the load as well, so two threads asking for the same new skeleton cannot both
    // read it; other lookups wait meanwhile.
    std::lock_guard lock(cacheMutex);
    auto found = Cache().find(name);
    if (found != Cache().end()) return found->second;
    std::string relative = "skeletons/" + name + ".json";
    std::string path = Application::Current() ? Application::Current()->DataPath(relative) : searchFolder + "/" + relative;
    std::shared_ptr<const SkeletonData> data;
    try {
        data = std::make_shared<const SkeletonData>(LoadFile(path));
    } catch (const JsonIO::Error& e) {
        Log::Error(std::string("cannot load skeleton: ") + e.what());
    }
    Cache()[name] = data;   // a missing skeleton is reported once, not on every figure
    return data;
}

// Matters only while there is no current Application. Skeletons already cached stay as they are
// until ClearCache.
void SkeletonData::SetFolder(const std::string& folder) {
    std::lock_guard lock(cacheMutex);
    searchFolder = folder;
}

// Figures holding a shared pointer keep their data; only later calls to Get read the files again.
void SkeletonData::ClearCache() {
    std::lock_guard lock(cacheMutex);
    Cache().clear();
}

// Turns names into indices once, so that posing never compares strings, and refuses
// what would leave a part hanging on nothing.
void SkeletonData::Resolve() {
    if (bones.empty()) throw JsonIO::Error("bones", "a skeleton needs at least one bone");
    for (std::size_t i = 0; i < bones.size(); ++i) {
        auto& bone = bones[i];
        std::string path = JsonIO::Index("bones", i);
        // FindBone returns the first match, so a repeated name yields a smaller index than i.
        if (FindBone(bone.name) != static_cast<int>(i)) throw JsonIO::Error(path + ".name", "bone '" + bone.name + "' named twice");
        bone.parentIndex = bone.parent.empty() ? -1 : FindBone(bone.parent);
        // Parents must precede children, which also rules out cycles and a bone that is its own
        // parent. World transforms are built in one forward pass that reads the parent's finished
        // result.
        if (!bone.parent.empty() && (bone.parentIndex < 0 || bone.parentIndex >= static_cast<int>(i)))
            throw JsonIO::Error(path + ".parent", "parent '" + bone.parent + "' is not a bone listed before it");
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto& slot = slots[i];
        slot.boneIndex = FindBone(slot.bone);
        if (slot.boneIndex < 0) throw JsonIO::Error(JsonIO::Index("slots", i) + ".bone", "no bone '" + slot.bone + "'");
    }

    // The default skin comes first: every other skin falls back to it.
    int defaultSkin = FindSkin("default");
    if (defaultSkin < 0) skins.insert(skins.begin(), SkeletonSkinData{"default", {}, {}});
    else if (defaultSkin > 0) std::rotate(skins.begin(), skins.begin() + defaultSkin, skins.begin() + defaultSkin + 1);

    for (std::size_t s = 0; s < skins.size(); ++s) {
        auto& skin = skins[s];
        // One row per slot, indexed by the slot's attachment name number and holding a position in
        // this skin's attachments, or -1 where the skin has none.
        skin.lookup.assign(slots.size(), {});
        for (std::size_t a = 0; a < skin.attachments.size(); ++a) {
            auto& attachment = skin.attachments[a];
            std::string path = JsonIO::Index(JsonIO::Index("skins", s) + ".attachments", a);
            int slot = FindSlot(attachment.slot);
            if (slot < 0) throw JsonIO::Error(path + ".slot", "no slot '" + attachment.slot + "'");
            if (attachment.sprite.empty()) throw JsonIO::Error(path + ".sprite", "an attachment needs a sprite");
            // Name numbers belong to the slot and are shared by all skins, so changing skin needs
            // no change to a pose. If a skin lists the same name twice for a slot, the later entry
            // wins.
            int name = NameIndex(slot, attachment.name, true);
            auto& row = skin.lookup[slot];
            if (row.size() <= static_cast<std::size_t>(name)) row.resize(name + 1, -1);
            row[name] = static_cast<int>(a);
        }
    }
    // Must follow the skin loop, which registers the names; here they are only looked up, so a
    // name that no skin supplies is refused.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto& slot = slots[i];
        slot.attachmentIndex = slot.attachment.empty() ? -1 : NameIndex(static_cast<int>(i), slot.attachment, false);
        if (!slot.attachment.empty() && slot.attachmentIndex < 0)
            throw JsonIO::Error(JsonIO::Index("slots", i) + ".attachment", "no skin has attachment '" + slot.attachment + "'");
    }

    for (std::size_t a = 0; a < animations.size(); ++a) {
        auto& animation = animations[a];
        std::string path = JsonIO::Index("animations", a);
        if (FindAnimation(animation.name) != static_cast<int>(a))
            throw JsonIO::Error(path + ".name", "animation '" + animation.name + "' named twice");
        // Apply takes the remainder by this duration, and a zero would give NaN.
        if (!std::isfinite(animation.duration) || animation.duration <= 0)
            throw JsonIO::Error(path + ".duration", "an animation lasts more than 0 seconds");
        for (std::size_t t = 0; t < animation.bones.size(); ++t) {
            auto& timeline = animation.bones[t];
            std::string at = JsonIO::Index(path + ".bones", t);
            timeline.boneIndex = FindBone(timeline.bone);
            if (timeline.boneIndex < 0) throw JsonIO::Error(at + ".bone", "no bone '" + timeline.bone + "'");
            CheckKeys(timeline.rotate, animation.duration, at + ".rotate");
            CheckKeys(timeline.translate, animation.duration, at + ".translate");
            CheckKeys(timeline.scale, animation.duration, at + ".scale");
        }
        for (std::size_t t = 0; t < animation.slots.size(); ++t) {
            auto& timeline = animation.slots[t];
            std::string at = JsonIO::Index(path + ".slots", t);
            timeline.slotIndex = FindSlot(timeline.slot);
            if (timeline.slotIndex < 0) throw JsonIO::Error(at + ".slot", "no slot '" + timeline.slot + "'");
            CheckKeys(timeline.attachment, animation.duration, at + ".attachment");
            for (std::size_t k = 0; k < timeline.attachment.size(); ++k) {
                auto& key = timeline.attachment[k];
                // An empty name becomes -1, for which Attachment returns null: such a key hides
                // the slot.
                key.nameIndex = key.name.empty() ? -1 : NameIndex(timeline.slotIndex, key.name, false);
                if (!key.name.empty() && key.nameIndex < 0)
                    throw JsonIO::Error(JsonIO::Index(at + ".attachment", k), "no skin has attachment '" + key.name + "'");
            }
        }
    }
}

// Returns the number of an attachment name within one slot. Numbers are positions in a list that
// only grows at its end, so those handed out earlier stay valid.
int SkeletonData::NameIndex(int slot, const std::string& attachment, bool add) {
    auto& names = slots[slot].attachmentNames;
    auto it = std::find(names.begin(), names.end(), attachment);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    if (!add) return -1;
    names.push_back(attachment);
    return static_cast<int>(names.size()) - 1;
}

// ---- lookups ----

int SkeletonData::FindBone(const std::string& bone) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(const std::string& slot) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slot) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSkin(const std::string& skin) const {
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (skins[i].name == skin) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindAnimation(const std::string& animation) const {
    for (std::size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == animation) return static_cast<int>(i);
    return -1;
}

const SkeletonAttachmentData* SkeletonData::Attachment(int skin, int slot, int nameIndex) const {
    if (nameIndex < 0 || slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
    // Tries the chosen skin, then the default one. A skin that redraws only the hat, for example,
    // takes the remaining parts from skin 0.
    for (int s : {skin, 0}) {
        if (s < 0 || s >= static_cast<int>(skins.size())) continue;
        const auto& row = skins[s].lookup[slot];
        if (static_cast<std::size_t>(nameIndex) < row.size() && row[nameIndex] >= 0) return &skins[s].attachments[row[nameIndex]];
    }
    return nullptr;
}

// ---- posing ----

void SkeletonData::SetupPose(SkeletonPose& pose) const {
    // Overwrites every bone and slot, so nothing of an earlier pose survives. The resizing also
    // gives Apply the sizes it indexes without checking.
    pose.bones.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i)
        pose.bones[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
    pose.attachments.resize(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) pose.attachments[i] = slots[i].attachmentIndex;
}

// Blends one animation over what the pose already holds, so the order of calls matters. Bones and
// channels without keys stay untouched.
void SkeletonData::Apply(int index, float time, bool loop, float alpha, SkeletonPose& pose) const {
    if (index < 0 || index >= static_cast<int>(animations.size())) return;
    const auto& animation = animations[index];
    // Brings the time into the animation. With a duration of 2, a looping time of 5 becomes 1, and
    // -0.25 keeps its sign through fmod and is lifted to 1.75 below.
    time = loop ? std::fmod(time, animation.duration) : std::clamp(time, 0.0f, animation.duration);
    if (time < 0) time += animation.duration;

    for (const auto& timeline : animation.bones) {
        const auto& setup = bones[timeline.boneIndex];
        auto& bone = pose.bones[timeline.boneIndex];
        float t;
        if (!timeline.rotate.empty()) {
            const SkeletonRotateKey *from, *to;
            Bracket(timeline.rotate, time, loop, animation.duration, from, to, t);
            // Key angles are offsets from the setup rotation. With the pose at 10, setup 20, a key
            // value of 30 and alpha 0.5, the result is 10 + (50 - 10) * 0.5 = 30. Angles are
            // blended as plain numbers, so 350 to 10 turns back through 180.
            bone.rotation = Lerp(bone.rotation, setup.rotation + Lerp(from->angle, to->angle, t), alpha);
        }
        if (!timeline.translate.empty()) {
            const SkeletonVectorKey *from, *to;
            Bracket(timeline.translate, time, loop, animation.duration, from, to, t);
            bone.x = Lerp(bone.x, setup.x + Lerp(from->x, to->x, t), alpha);
            bone.y = Lerp(bone.y, setup.y + Lerp(from->y, to->y, t), alpha);
        }
        if (!timeline.scale.empty()) {
            const SkeletonVectorKey *from, *to;
            Bracket(timeline.scale, time, loop, animation.duration, from, to, t);
            // Scale keys multiply the setup scale, so a key of 1 leaves it unchanged, whereas
            // rotation and translation keys add to theirs.
            bone.scaleX = Lerp(bone.scaleX, setup.scaleX * Lerp(from->x, to->x, t), alpha);
            bone.scaleY = Lerp(bone.scaleY, setup.scaleY * Lerp(from->y, to->y, t), alpha);
        }
    }
    // Pictures cannot be mixed, so they switch at the halfway point of a blend. Until then the
    // slots keep what the pose already shows.
    if (alpha < 0.5f) return;
    for (const auto& timeline : animation.slots) {
        if (timeline.attachment.empty()) continue;
        const SkeletonAttachmentKey *from, *to;
        float t;
        Bracket(timeline.attachment, time, loop, animation.duration, from, to, t);
        // Before the first key of a single run the slot keeps what it shows.
        if (!loop && time < timeline.attachment.front().time) continue;
        // Takes the earlier key and ignores t, so a picture holds until the next key. In a loop,
        // the time before the first key shows the last key's picture.
        pose.attachments[timeline.slotIndex] = from->nameIndex;
    }
}
