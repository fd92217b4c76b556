// The figures of the kitchen: every skeleton the game ships loads, holds the animations and
// skins the game asks for, loops without a jump, and shrugs off names it does not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Time.h"
#include "tests/LogCapture.h"

namespace {

// Plays skeletons on a single figure in a bare scene and compares poses, names, draws and error
// texts with what is expected. Figure sets the data folder before it adds the component and turns
// mixing off, so a new animation shows its own pose at once instead of a blend with the last one.
// No Application runs the scene: Frames moves the static Time forward and calls Update itself, so
// a pose changes with time only when a test asks for it. The uses table names what has to exist,
// and both the loading test and the looping test walk through it.
struct Figure {
    Scene scene{"Figures"};
    // Both pointers lead to things made through the scene above and are not deleted here, so they
    // hold only while the Figure lives.
    GameObject* object = nullptr;
    SkeletonAnimation* animation = nullptr;

    explicit Figure(const std::string& skeleton) {
        SkeletonData::SetFolder(CHEF_DATA_DIR);
        object = scene.CreateObject("Chef");
        animation = object->AddComponent<SkeletonAnimation>();
        // Set after the component was added, so the skeleton has to be looked up on a later call
        // and not while the component is being created.
        animation->skeleton = skeleton;
        animation->mixDuration = 0;
    }
    void Frames(int frames, float dt = 1.0f / 60) {
        Time::deltaTime = dt;
        for (int i = 0; i < frames; ++i) {
            Time::time += dt;
            animation->Update();
        }
    }
};

// Rotations are compared as plain numbers, so 359 and -1 count as different although they look the
// same. Attachments are indices and must match exactly, whatever the tolerance.
void ExpectSamePose(const SkeletonPose& a, const SkeletonPose& b, float tolerance) {
    // A failed ASSERT leaves this helper only, which keeps the loop from indexing past the shorter
    // list; the calling test goes on.
    ASSERT_EQ(a.bones.size(), b.bones.size());
    for (std::size_t i = 0; i < a.bones.size(); ++i) {
        EXPECT_NEAR(a.bones[i].x, b.bones[i].x, tolerance) << "bone " << i;
        EXPECT_NEAR(a.bones[i].y, b.bones[i].y, tolerance) << "bone " << i;
        EXPECT_NEAR(a.bones[i].rotation, b.bones[i].rotation, tolerance) << "bone " << i;
        EXPECT_NEAR(a.bones[i].scaleX, b.bones[i].scaleX, tolerance) << "bone " << i;
        EXPECT_NEAR(a.bones[i].scaleY, b.bones[i].scaleY, tolerance) << "bone " << i;
    }
    EXPECT_EQ(a.attachments, b.attachments);
}

// The skeleton is a file name without folder or extension. An empty skin list means that no skin
// is asked for by name.
struct Uses {
    std::string skeleton;
    std::vector<std::string> animations;
    std::vector<std::string> skins;
};

// What the chefs, waiters, decorative cooks and manager slots play.
const std::vector<Uses> uses = {
    {"chef", {"Idle_01", "Idle_02", "Run_01", "Run_02", "Making_01", "Making_02", "Making_03", "Making_04"}, {}},
    {"waiter", {"Idle_01", "Idle_02", "Run_01", "Run_02"}, {}},
    {"manager", {"Idle_01"}, {"Manager01", "Manager02", "Manager03"}},
};

TEST(Skeleton, EveryShippedSkeletonLoadsWithTheNamesTheGameUses) {
    for (const auto& use : uses) {
        SCOPED_TRACE(use.skeleton);
        SkeletonData data = SkeletonData::LoadFile(std::string(CHEF_DATA_DIR) + "/skeletons/" + use.skeleton + ".json");
        // The lookups give an index, and 0 is a valid one, so found means not negative.
        for (const auto& name : use.animations) EXPECT_GE(data.FindAnimation(name), 0) << name;
        for (const auto& name : use.skins) EXPECT_GE(data.FindSkin(name), 0) << name;

        // Every part of every skin is drawn from a sprite that exists.
        for (const auto& skin : data.skins)
            for (const auto& part : skin.attachments) {
                std::string sprite = std::string(CHEF_DATA_DIR) + "/sprites/" + part.sprite + ".svg";
                EXPECT_TRUE(std::ifstream(sprite).good()) << sprite;
            }
    }
}

// Every figure authored in a scene names a skeleton, animation and skin that exist, and so
// does every list of cooking shows a decorative chef picks from.
void CheckFigures(const JsonIO::Json& object, const std::string& file) {
    // An array has its elements visited and then leaves at the next check, since it is not an
    // object itself.
    if (object.is_array())
        for (const auto& child : object) CheckFigures(child, file);
    if (!object.is_object()) return;
    if (object.contains("components") && object["components"].is_array()) {
        // The components are gathered first and checked afterwards, because a RandomChef may stand
        // before or after the SkeletonAnimation whose skeleton has to hold its shows. With several
        // SkeletonAnimation entries the last one counts.
        const JsonIO::Json* figure = nullptr;
        std::vector<std::string> shows;
        for (const auto& c : object["components"]) {
            if (c.value("type", "") == "SkeletonAnimation") figure = &c;
            if (c.value("type", "") == "RandomChef" && c.contains("animations"))
                for (const auto& name : c["animations"]) shows.push_back(name.get<std::string>());
        }
        if (figure) {
            std::string skeleton = figure->value("skeleton", "");
            SCOPED_TRACE(file + ": " + object.value("name", "") + " (" + skeleton + ")");
            SkeletonData data = SkeletonData::LoadFile(std::string(CHEF_DATA_DIR) + "/skeletons/" + skeleton + ".json");
            if (figure->contains("animation")) shows.push_back((*figure)["animation"].get<std::string>());
            for (const auto& name : shows) EXPECT_GE(data.FindAnimation(name), 0) << name;
            // A figure may leave out its skin, and likewise its animation; just the names that are
            // given have to exist.
            if (figure->contains("skin")) {
                EXPECT_GE(data.FindSkin((*figure)["skin"].get<std::string>()), 0);
            }
        }
    }
    // The walk goes down through every nested field, whatever its key, so child objects are found
    // at any depth.
    for (const auto& [key, value] : object.items())
        if (value.is_object() || value.is_array()) CheckFigures(value, file);
}

TEST(Skeleton, FiguresInTheScenesPlayWhatTheirSkeletonsHave) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(CHEF_DATA_DIR) + "/scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        CheckFigures(JsonIO::Parse(text.str()), entry.path().filename().string());
    }
}

TEST(Skeleton, LoopingAnimationsComeBackToTheirFirstPoseAfterOnePeriod) {
    for (const auto& use : uses) {
        Figure figure(use.skeleton);
        const SkeletonData* data = figure.animation->data();
        ASSERT_NE(data, nullptr);
        // The clips come from the file, so one that the uses table does not mention is tested as
        // well.
        for (const auto& clip : data->animations) {
            SCOPED_TRACE(use.skeleton + " " + clip.name);
            figure.animation->SetAnimation(0, clip.name, true);
            // A copy, to be compared after the figure has moved on.
            SkeletonPose first = figure.animation->Pose();
            // A period in frames of a phone's 60 per second, then the rest of it.
            int frames = static_cast<int>(clip.duration * 60);
            figure.Frames(frames);
            // A clip of 0.99 s gives 59 whole frames and a last step of about 0.0067 s, which
            // together make one period.
            figure.Frames(1, clip.duration - frames / 60.0f);
            ExpectSamePose(first, figure.animation->Pose(), 0.05f);
            float t = figure.animation->TrackTime();
            // Rounding may leave the track just past the wrap or just before it. For a 1 s clip
            // both 0.0003 and 0.9997 are within reach of the loop point, so the nearer end is
            // measured.
            EXPECT_LT(std::min(t, clip.duration - t), 1e-3);
            figure.animation->ClearTrack(0);
        }
    }
}

TEST(Skeleton, WalkingSwingsTheLegsAgainstEachOtherAndTheArmsAgainstTheLegs) {
    for (const char* skeleton : {"chef", "waiter"}) {
        SCOPED_TRACE(skeleton);
        Figure figure(skeleton);
        const SkeletonData* data = figure.animation->data();
        figure.animation->SetAnimation(0, "Run_01", true);
        figure.Frames(9);   // a quarter stride
        const auto& pose = figure.animation->Pose();
        // The lookup result serves as an index right away, so both skeletons must have bones of
        // these names.
        float legFront = pose.bones[data->FindBone("legFront")].rotation;
        float legBack = pose.bones[data->FindBone("legBack")].rotation;
        float armFront = pose.bones[data->FindBone("armFront")].rotation;
        EXPECT_GT(legFront, 15);
        EXPECT_LT(legBack, -15);
        EXPECT_LT(armFront, -15);
        // The animated hip is held against its setup height: with the legs apart the body has to
        // sink.
        EXPECT_LT(pose.bones[data->FindBone("hip")].y, data->bones[data->FindBone("hip")].y);
    }
}

TEST(Skeleton, SetupPoseUndoesTheAnimationUntilTheNextFrame) {
    Figure figure("chef");
    SkeletonPose setup;
    figure.animation->data()->SetupPose(setup);
    figure.animation->SetAnimation(0, "Run_02", true);
    figure.Frames(10);
    int carry = figure.animation->data()->FindSlot("carry");
    // An attachment index of 0 or more means the slot shows something.
    EXPECT_GE(figure.animation->Pose().attachments[carry], 0);   // the plate is in hand

    figure.animation->SetToSetupPose();
    // No frame may run before this comparison, as the next Update would pose the figure from the
    // animation again. The tolerance of 0 asks for the exact setup values.
    ExpectSamePose(setup, figure.animation->Pose(), 0);
    EXPECT_EQ(figure.animation->AnimationName(), "Run_02");
}

TEST(Skeleton, UnknownNamesKeepWhatTheFigureShowsAndAreReportedOnce) {
    Figure figure("manager");
    {
        LogCapture log;
        figure.animation->SetAnimation(0, "Idle_01", true);
        figure.animation->SetSkin("Manager02");
        for (int i = 0; i < 3; ++i) {
            figure.animation->SetAnimation(0, "Dance_99", true);
            figure.animation->SetSkin("Manager09");
            // The animation exists but the track number is refused, which makes this the third
            // kind of mistake.
            figure.animation->SetAnimation(7, "Idle_01", true);
        }
        // Nine bad calls, three of each kind, leave three lines: each mistake is reported the
        // first time and then kept quiet. The two good calls before the loop log nothing.
        EXPECT_EQ(log.lines.size(), 3u) << log.All();
    }
    EXPECT_EQ(figure.animation->AnimationName(), "Idle_01");
    EXPECT_EQ(figure.animation->SkinName(), "Manager02");

    // A figure whose skeleton is missing plays nothing and draws nothing.
    std::vector<SpriteDraw> draws;
    // Declared before the ghost, so that whatever is logged about the missing skeleton is caught
    // here.
    LogCapture quiet;
    Figure ghost("no_such_figure");
    ghost.animation->SetAnimation(0, "Idle_01", true);
    ghost.Frames(3);
    ghost.animation->AppendDraws(draws);
    EXPECT_EQ(ghost.animation->AnimationName(), "");
    EXPECT_TRUE(draws.empty());
}

TEST(Skeleton, ManagerSkinsDressTheFigureDifferently) {
    Figure figure("manager");
    // Returns the first drawn sprite with "_body" in its name, or an empty string if there is
    // none. Two skins without a body would thus compare equal and fail the checks for a
    // difference.
    auto bodySprite = [&] {
        std::vector<SpriteDraw> draws;
        figure.animation->AppendDraws(draws);
        for (auto& d : draws)
            if (d.sprite.find("_body") != std::string::npos) return d.sprite;
        return std::string();
    };
    // Taken before any skin is set, so entry 0 is the setup look and entries 1 to 3 are the three
    // managers in order.
    std::vector<std::string> seen{bodySprite()};
    for (const char* skin : {"Manager01", "Manager02", "Manager03"}) {
        figure.animation->SetSkin(skin);
        seen.push_back(bodySprite());
    }
    EXPECT_EQ(seen[0], seen[1]);   // the setup look is the junior's
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[2], seen[3]);
}

TEST(Skeleton, DrawsFollowTheObjectAndATurnMirrorsTheFigure) {
    Figure figure("chef");
    figure.object->SetPosition({2, 3, 0});
    std::vector<SpriteDraw> facingRight, facingLeft;
    figure.animation->AppendDraws(facingRight);
    // Half a turn about the vertical axis; the position stays, so x = 200 in draw units remains
    // the mirror line.
    figure.object->localEulerAngles.y = 180;
    figure.animation->AppendDraws(facingLeft);
    ASSERT_FALSE(facingRight.empty());
    ASSERT_EQ(facingRight.size(), facingLeft.size());

    float minY = 1e9f, maxY = -1e9f;
    for (std::size_t i = 0; i < facingRight.size(); ++i) {
        // In each matrix m[4], m[5] is one corner, and m[0], m[1] and m[2], m[3] are the two edges
        // leading from it. Half of both edges gives the centre, and adding them singly or together
        // gives the other corners.
        const float* r = facingRight[i].m;
        const float* l = facingLeft[i].m;
        // Centre of each part: mirrored about the object's x, same height.
        float rx = r[4] + 0.5f * (r[0] + r[2]), ry = r[5] + 0.5f * (r[1] + r[3]);
        float lx = l[4] + 0.5f * (l[0] + l[2]), ly = l[5] + 0.5f * (l[1] + l[3]);
        // World x = 2 is drawn at 200, so a part centred at 230 has to appear at 170 after the
        // turn.
        EXPECT_NEAR(lx - 200, -(rx - 200), 1e-3) << facingRight[i].sprite;
        EXPECT_NEAR(ly, ry, 1e-3);
        EXPECT_GT(facingRight[i].pixelSize.x, 0);
        // Parts may be rotated, so any of the four corners can be the lowest or the highest.
        for (float y : {r[5], r[5] + r[1], r[5] + r[3], r[5] + r[1] + r[3]}) {
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // About one world unit tall, standing on the object's position.
    EXPECT_NEAR(minY, 300, 3);
    // One world unit is 100 draw units: the feet are at 3 * 100 = 300 and the height may differ
    // from 100 by up to 8.
    EXPECT_NEAR(maxY - minY, 100, 8);
}

TEST(Skeleton, BrokenFilesNameTheField) {
    auto message = [](const std::string& text) {
        try {
            SkeletonData::LoadText(text, "bad.json");
        } catch (const JsonIO::Error& e) {
            return std::string(e.what());
        }
        // Reached when the text was accepted, so a missing error shows up as "loaded" in the
        // failed comparison.
        return std::string("loaded");
    };
    EXPECT_EQ(message(R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "hand"}]})"),
              "bad.json: bones[1].parent: parent 'hand' is not a bone listed before it");
    // A misspelt field is an error and is not skipped, otherwise the bone would silently keep its
    // default rotation.
    EXPECT_EQ(message(R"({"bones": [{"name": "root", "rotaton": 3}]})"), "bad.json: bones[0].rotaton: unknown field");
    // Indices in the messages start at 0: the key at 0.2 follows the one at 0.5, so rotate[1] is
    // the one reported.
    EXPECT_EQ(message(R"({"bones": [{"name": "root"}], "animations": [{"name": "a", "duration": 1,
                         "bones": [{"bone": "root", "rotate": [[0.5, 1], [0.2, 3]]}]}]})"),
              "bad.json: animations[0].bones[0].rotate[1]: keys out of time order");
    // The slot asks for an attachment while the file has no skins at all, so the name cannot be
    // resolved.
    EXPECT_EQ(message(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "hat"}]})"),
              "bad.json: slots[0].attachment: no skin has attachment 'hat'");
}

}  // namespace
