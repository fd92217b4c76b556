// The engine's promises that the game relies on: when timed steps run, what copying a
// template does, how singletons are found, how scenes are read from data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Assets/Scripts/GameRegistry.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/PlatformComponents.h"
#include "platform/Event.h"
#include "platform/FieldBinder.h"
#include "platform/Label.h"
#include "platform/SceneLoader.h"
#include "platform/SingleInstance.h"
#include "platform/Singleton.h"
#include "platform/Time.h"
#include "platform/VerticalStack.h"

namespace {

// Every Recorder and coroutine here writes to this one list, so its order is the order in which
// things ran across objects. Many tests clear it after StartScene to drop the Awake and Start
// entries before comparing whole lists.
std::vector<std::string> journal;

class Recorder : public Component {
public:
    // Each frame then adds an Update entry. Tests that compare only coroutine entries switch this
    // off on the object first.
    Recorder() { wantsUpdate = true; }
    std::string tag = "r";
    Label* label = nullptr;
    GameObject* other = nullptr;
    int hits = 0;
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
    // These keys are the ones scene text may set on a Recorder. The hit counter is left out, so a
    // scene file that named it would be an unknown field.
    void Bind(FieldBinder& b) override {
        b("tag", tag);
        b("label", label);
        b("other", other);
    }

    Coroutine Steps(std::string name) {
        journal.push_back(name + ".1");
        co_await NextFrame{};
        journal.push_back(name + ".2");
        co_await WaitForSeconds(0.5);
        journal.push_back(name + ".3");
    }
    Coroutine Inner() {
        journal.push_back("inner.1");
        co_await NextFrame{};
        journal.push_back("inner.2");
    }
    Coroutine Outer() {
        journal.push_back("outer.1");
        co_await Inner();
        journal.push_back("outer.2");
    }
    Coroutine Wait(std::string name, double seconds) {
        co_await WaitForSeconds(seconds);
        journal.push_back(name);
    }
    Coroutine Frames(std::string name, int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        journal.push_back(name);
    }
    Coroutine Forever() {
        while (true) {
            ++hits;
            co_await NextFrame{};
        }
    }
    // Walks along x to `x` at `speed`, then notes `name`.
    Vec3 here{};
    Coroutine WalkTo(std::string name, float x, float speed) {
        co_await StraightWalk{&gameObject(), &here, here, {x, 0, 0}, {1, 0, 0}, speed};
        journal.push_back(name);
    }
    // Notes where `object` stands (x) at once and then at its turn in every frame's pass.
    // (A member, as the others: clang 14 with both sanitizers cannot build this test's body
    // around a free coroutine function of this shape.)
    Coroutine Watch(const GameObject& object, std::vector<float>& seen) {
        while (true) {
            seen.push_back(object.localPosition().x);
            co_await NextFrame{};
        }
    }
    Coroutine Ticks(std::string name, int count) {
        for (int i = 1; i <= count; ++i) {
            journal.push_back(name + std::to_string(i));
            co_await NextFrame{};
        }
    }
};

class Lonely : public Singleton<Lonely> {};

struct EngineTest : ::testing::Test {
    Scene scene{"Test"};
    void SetUp() override {
        journal.clear();
        Time::Reset();
        Scene::SetCurrent(&scene);
        PlatformComponents::RegisterAll();
        ComponentRegistry::Register<Recorder>("Recorder");
        ComponentRegistry::RegisterOperation("Recorder.Hit", &Recorder::Hit);
        ComponentRegistry::RegisterOperation("Recorder.Add", &Recorder::Add);
    }
    void TearDown() override { Scene::SetCurrent(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
    }
};

// The tags are set after AddComponent and still appear in the Awake entries, which shows that
// Awake waits for StartScene. Had it run on adding, the journal would read r.Awake twice.
TEST_F(EngineTest, EveryCreationStepRunsBeforeAnySceneStart) {
    scene.CreateObject("A")->AddComponent<Recorder>()->tag = "a";
    scene.CreateObject("B")->AddComponent<Recorder>()->tag = "b";
    scene.StartScene();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start"}));
}

TEST_F(EngineTest, TimedStepsRunAtOnceThenAfterTheFrameStepInStartOrder) {
    auto* r = scene.CreateObject("A")->AddComponent<Recorder>();
    scene.StartScene();
    journal.clear();
    // StartCoroutine runs the body up to its first wait before returning, so both first entries
    // exist before any frame has run.
    r->StartCoroutine(r->Steps("x"));
    r->StartCoroutine(r->Steps("y"));
    EXPECT_EQ(journal, (std::vector<std::string>{"x.1", "y.1"}));
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "x.2", "y.2"}));
    // half a second is 30 frames of 1/60 s: not on the 29th, on the 30th
    journal.clear();
    // The half second starts counting in the frame that wrote x.2, not when the coroutine was
    // started, so the last entry comes 31 frames after the start.
    Frames(29);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "x.3"), 0);
    Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "x.3"), 1);
    EXPECT_EQ(scene.scheduler().Count(), 0u);
}

// Steps waiting for a time and steps waiting for frames that come due in the same frame run
// in the order they were started, not in the order of their waits.
TEST_F(EngineTest, StepsDueInOneFrameRunInStartOrderWhateverTheyWaitedFor) {
    auto* r = scene.CreateObject("A")->AddComponent<Recorder>();
    r->wantsUpdate = false;
    scene.StartScene();
    journal.clear();
    // After 15 frames only c is due, at 0.25 s. At frame 30 a and d come due by time and b by
    // frame count; b lands between them because it was started between them. Grouping coroutines
    // by the kind of wait would give a, d, b instead.
    CoroutineHandle first = r->StartCoroutine(r->Wait("a", 0.5));
    r->StartCoroutine(r->Frames("b", 30));
    r->StartCoroutine(r->Wait("c", 0.25));
    r->StartCoroutine(r->Wait("d", 0.5));
    Frames(15);
    EXPECT_EQ(journal, (std::vector<std::string>{"c"}));
    Frames(15);
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "a", "b", "d"}));
    EXPECT_EQ(scene.scheduler().Count(), 0u);
    // A handle of a step that ended stops nothing, whatever was started after it.
    CoroutineHandle later = r->StartCoroutine(r->Wait("e", 0.1));
    r->StopCoroutine(first);
    EXPECT_TRUE(scene.scheduler().IsRunning(later));
    // A wait of 0.1 s is 6 frames, so 10 leave some slack. The entry shows that stopping with the
    // old handle did not touch the newer coroutine.
    Frames(10);
    EXPECT_EQ(journal.back(), "e");
}

// A walk the scheduler steps itself: one frame's way at once and then each frame, landing on
// the target; its coroutine goes on in its own turn, among the others in start order.
TEST_F(EngineTest, WalksMoveEachFrameAndGoOnInStartOrderOnceThere) {
    auto* walker = scene.CreateObject("Walker")->AddComponent<Recorder>();
    auto* ticker = scene.CreateObject("Ticker")->AddComponent<Recorder>();
    auto* stopped = scene.CreateObject("Stopped")->AddComponent<Recorder>();
    walker->wantsUpdate = ticker->wantsUpdate = stopped->wantsUpdate = false;
    scene.StartScene();
    journal.clear();
    // 6 units a second at 60 frames a second: a tenth of a unit a frame (the first step, at
    // once, goes the last frame's way).
    Time::deltaTime = 1.0f / 60.0f;
    walker->StartCoroutine(walker->WalkTo("there", 0.35f, 6));
    ticker->StartCoroutine(ticker->Ticks("t", 6));
    CoroutineHandle halted = stopped->StartCoroutine(stopped->WalkTo("never", 10, 6));
    EXPECT_FLOAT_EQ(walker->gameObject().localPosition().x, 0.1f);
    // The walker goes from 0.1 to 0.3 in these two frames. A full third step would reach 0.4, past
    // the target of 0.35, so the next frame has to stop exactly there.
    Frames(2);
    EXPECT_FLOAT_EQ(walker->gameObject().localPosition().x, 0.3f);
    stopped->StopCoroutine(halted);
    // Stopping leaves the object where it stands. The position is kept to compare with three
    // checks' worth of later frames, in which a walk that was still running would have moved on.
    float stoppedAt = stopped->gameObject().localPosition().x;
    Frames(1);  // lands on the target (within a step of it)
    EXPECT_EQ(walker->gameObject().localPosition().x, 0.35f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "there"), 0);
    Frames(1);  // standing there: the walker goes on, before the ticker started after it
    // The ticker notes t1 when started, t2 and t3 in the first two frames and t4 in the landing
    // frame. The walker resumes one frame after landing, ahead of t5.
    EXPECT_EQ(journal, (std::vector<std::string>{"t1", "t2", "t3", "t4", "there", "t5"}));
    EXPECT_EQ(walker->here.x, 0.35f);
    Frames(3);
    EXPECT_EQ(stopped->gameObject().localPosition().x, stoppedAt);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "never"), 0);
    EXPECT_EQ(scene.scheduler().Count(), 0u);
}

// Once frames keep one length, a walk is counted to its end when it sets out instead of being
// stepped: whoever looks sees the walker where the steps would have put it by then, and it
// goes on in its own turn once there. In a frame's pass a coroutine started before the walk
// sees the last frame's step, one started after it this frame's; a walker put elsewhere stands
// there until its next step, a stopped one where it was. Counted or stepped, the same points.
TEST_F(EngineTest, AWalkIsSeenWhereItsStepsHavePutItByThenCountedOrStepped) {
    for (bool counted : {true, false}) {
        SCOPED_TRACE(counted ? "counted" : "stepped");
        Scheduler::planWalks = counted;
        Scene walks{"Walks"};
        Scene::SetCurrent(&walks);
        auto* older = walks.CreateObject("Older")->AddComponent<Recorder>();
        auto* walker = walks.CreateObject("Walker")->AddComponent<Recorder>();
        auto* shorter = walks.CreateObject("Shorter")->AddComponent<Recorder>();
        auto* younger = walks.CreateObject("Younger")->AddComponent<Recorder>();
        older->wantsUpdate = walker->wantsUpdate = shorter->wantsUpdate = younger->wantsUpdate = false;
        walks.StartScene();
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) walks.Frame(1.0f / 60);
        };
        frames(2);
        journal.clear();
        std::vector<float> before, after;
        older->StartCoroutine(older->Watch(walker->gameObject(), before));
        CoroutineHandle walking = walker->StartCoroutine(walker->WalkTo("far", 10, 6));
        shorter->StartCoroutine(shorter->WalkTo("there", 0.35f, 6));
        younger->StartCoroutine(younger->Watch(walker->gameObject(), after));
        EXPECT_EQ(walks.scheduler().PlannedWalks(), counted ? 2u : 0u);
        // x after each step of a tenth of a unit (6 units a second), summed as a walk sums it
        std::vector<float> x{0};
        for (int i = 0; i < 8; ++i) x.push_back(x.back() + 1.0f * (6 * (1.0f / 60)));
        frames(3);
        EXPECT_EQ(before, (std::vector<float>{x[0], x[1], x[2], x[3]}));
        EXPECT_EQ(after, (std::vector<float>{x[1], x[2], x[3], x[4]}));
        EXPECT_EQ(walker->gameObject().localPosition().x, x[4]);
        // The shorter walk landed on its target in the third frame (within a step of it)...
        EXPECT_EQ(shorter->gameObject().localPosition().x, 0.35f);
        EXPECT_TRUE(journal.empty());

        walker->gameObject().SetLocalPosition({5, 0, 0});
        EXPECT_EQ(walker->gameObject().localPosition().x, 5);
        frames(1);
        EXPECT_EQ(before.back(), 5);      // put there, not stepped yet
        EXPECT_EQ(after.back(), x[5]);    // stepped on from where the walk had it
        // ... and goes on standing there in the next.
        EXPECT_EQ(journal, (std::vector<std::string>{"there"}));
        EXPECT_EQ(shorter->here.x, 0.35f);
        walker->gameObject().SetLocalPosition({7, 0, 0});
        walker->StopCoroutine(walking);
        frames(2);
        EXPECT_EQ(walker->gameObject().localPosition().x, 7);
        EXPECT_EQ(after.back(), 7);
        EXPECT_EQ(walks.scheduler().PlannedWalks(), 0u);
        Scene::SetCurrent(&scene);
    }
    Scheduler::planWalks = true;
}

// Both entries of the last step fall in one frame: the end of the inner coroutine resumes the
// outer one directly, without waiting for the next frame.
TEST_F(EngineTest, NestedStepStartsAtOnceAndTheOuterGoesOnWhenItEnds) {
    auto* r = scene.CreateObject("A")->AddComponent<Recorder>();
    r->wantsUpdate = false;
    scene.StartScene();
    journal.clear();
    r->StartCoroutine(r->Outer());
    EXPECT_EQ(journal, (std::vector<std::string>{"outer.1", "inner.1"}));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer.1", "inner.1", "inner.2", "outer.2"}));
}

TEST_F(EngineTest, StoppingByHandleOrDestroyingTheObjectEndsTheStep) {
    auto* a = scene.CreateObject("A")->AddComponent<Recorder>();
    auto* b = scene.CreateObject("B")->AddComponent<Recorder>();
    scene.StartScene();
    CoroutineHandle handle = a->StartCoroutine(a->Forever());
    b->StartCoroutine(b->Forever());
    Frames(2);
    // One hit comes from the start and two from the frames. The same number after three more
    // frames proves that the stopped coroutine was not resumed.
    EXPECT_EQ(a->hits, 3);
    a->StopCoroutine(handle);
    scene.Destroy(&b->gameObject());
    // No frame runs between the destruction and this check, so the coroutines of a destroyed
    // object must leave the scheduler at once.
    EXPECT_EQ(scene.scheduler().Count(), 0u);
    Frames(3);
    EXPECT_EQ(a->hits, 3);
    EXPECT_EQ(scene.Find("B"), nullptr);
}

// A component that takes itself away in its own frame step (a short effect that is over).
class Vanishing : public Component {
public:
    Vanishing() { wantsUpdate = true; }
    void Update() override {
        journal.push_back("gone");
        // This destroys the object while the scene is still going through its frame steps, so it
        // comes last and nothing of the component is used after it.
        gameObject().scene()->Destroy(&gameObject());
    }
};

TEST_F(EngineTest, AFrameStepThatDestroysItsObjectLeavesTheOthersStepsInPlace) {
    scene.CreateObject("A")->AddComponent<Recorder>()->tag = "a";
    scene.CreateObject("Effect")->AddComponent<Vanishing>();
    scene.CreateObject("B")->AddComponent<Recorder>()->tag = "b";
    scene.StartScene();
    journal.clear();
    Frames(2);
    // In the first frame b still gets its step right after the object before it vanished; it is
    // neither skipped nor run twice. From the second frame on, only a and b are left.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "gone", "b.Update", "a.Update", "b.Update"}));
    EXPECT_EQ(scene.Find("Effect"), nullptr);
}

// The label lies inside the copied tree, so the copy must refer to its own Cash child. The other
// object lies outside it and must stay shared between template and copy. Mixing these up would
// make a copied row write into the template's text.
TEST_F(EngineTest, TemplateCopyKeepsFieldsAndPointsInsideReferencesIntoTheCopy) {
    GameObject* outside = scene.CreateObject("Outside");
    GameObject* floorTemplate = scene.CreateObject("Floor");
    GameObject* cash = scene.CreateObject("Cash", floorTemplate);
    cash->AddComponent<Label>()->SetText("12");
    auto* r = floorTemplate->AddComponent<Recorder>();
    r->tag = "floor";
    r->label = cash->GetComponent<Label>();
    r->other = outside;
    GameObject* content = scene.CreateObject("Content");
    scene.StartScene();

    GameObject* copy = scene.Instantiate(*floorTemplate, content);
    auto* copied = copy->GetComponent<Recorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->tag, "floor");
    EXPECT_EQ(copied->label, copy->Find("Cash")->GetComponent<Label>());
    EXPECT_EQ(copied->label->text(), "12");
    EXPECT_EQ(copied->other, outside);
    EXPECT_EQ(copy->parent(), content);
    EXPECT_EQ(journal.back(), "floor.Awake");  // created at once in a running scene
}

TEST_F(EngineTest, SingletonFindsTheSceneInstanceOrCreatesOne) {
    Lonely* made = Lonely::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "Lonely");
    EXPECT_EQ(Lonely::Instance(), made);
    // After the destruction a remembered pointer must not be handed out again. The new instance is
    // checked for being alive and not compared with the old pointer, since a new object may get
    // the same address.
    scene.Destroy(&made->gameObject());
    Frames(1);
    Lonely* again = Lonely::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->gameObject().destroyed());
}

TEST_F(EngineTest, ChildrenFollowTheirParentAndKeepTheirOrder) {
    GameObject* parent = scene.CreateObject("P");
    parent->SetLocalPosition({1, 2, 0});
    GameObject* a = scene.CreateObject("A", parent);
    GameObject* b = scene.CreateObject("B", parent);
    a->SetLocalPosition({0.5f, 0, 0});
    // The parent's x of 1 plus the local 0.5 gives 1.5. Half a turn about y flips the local
    // offset, giving 1 - 0.5 = 0.5, and a full turn brings back 1.5.
    EXPECT_EQ(a->position(), (Vec3{1.5f, 2, 0}));
    parent->localEulerAngles = {0, 180, 0};  // turning around mirrors the children
    EXPECT_FLOAT_EQ(a->position().x, 0.5f);
    parent->localEulerAngles = {0, 360, 0};
    EXPECT_EQ(a->position(), (Vec3{1.5f, 2, 0}));
    b->SetSiblingIndex(0);
    EXPECT_EQ(parent->GetChild(0), b);
    // This sets a position in the scene, so the local one is worked out from the parent: (3, 3)
    // less (1, 2) is (2, 1).
    b->SetPosition({3, 3, 0});
    EXPECT_EQ(b->localPosition(), (Vec3{2, 1, 0}));
}

TEST_F(EngineTest, SceneFileBuildsObjectsReferencesAndBoundControls) {
    // A path beginning with "./" starts at the object that holds the component, others at the top
    // of the scene. Counter refers to Go, which comes after it in the text, so references can be
    // resolved only once the objects exist.
    auto loaded = SceneLoader::LoadText(R"({ "name": "Mini", "objects": [
        { "name": "Canvas", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [1080, 1920] },
          "children": [
            { "name": "Counter", "components": [ { "type": "Recorder", "tag": "c", "label": "./Cash", "other": "Canvas/Go" } ],
              "children": [ { "name": "Cash", "rect": {}, "components": [ { "type": "Label", "text": "5" } ] } ] },
            { "name": "Go", "rect": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "position": [0, 100], "size": [200, 80] },
              "components": [ { "type": "Button", "target": "Canvas/Counter", "call": "Recorder.Add", "argument": 3 } ] } ] } ] })",
                                         "Mini.json");
    Scene::SetCurrent(loaded.get());
    auto* counter = loaded->Find("Canvas/Counter")->GetComponent<Recorder>();
    EXPECT_EQ(counter->label->text(), "5");
    EXPECT_EQ(counter->other, loaded->Find("Canvas/Go"));
    CanvasRect go = loaded->Find("Canvas/Go")->WorldRect();
    // The anchor is at half of 1080, which is 540, and half the width of 200 is taken off: 440.
    // Vertically it is 0 + 100 - 40 = 60. Both results rest on a centred pivot, which Go does not
    // state.
    EXPECT_FLOAT_EQ(go.x, 440);
    EXPECT_FLOAT_EQ(go.y, 60);
    loaded->Find("Canvas/Go")->GetComponent<Button>()->Press();
    // The hits go from 0 to the argument of 3, so the button found the Recorder on its target and
    // passed the number on.
    EXPECT_EQ(counter->hits, 3);
}

TEST_F(EngineTest, BrokenSceneFilesNameTheFieldAtFault) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({ "name": "S", "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })", "unknown component type 'Nope'"},
        {R"({ "name": "S", "objects": [ { "name": "A", "components": [ { "type": "Recorder", "label": "Missing" } ] } ] })",
         "A [Recorder].label: no object at 'Missing'"},
        {R"({ "name": "S", "objects": [ { "name": "A", "components": [ { "type": "Label", "fontSize": "big" } ] } ] })",
         "A [Label].fontSize: expected a number"},
        {R"({ "name": "S", "objects": [ { "name": "A", "rect": { "size": [1] } } ] })", "A.rect.size"},
        {R"({ "name": "S", "objects": [ { "name": "A" )", "not JSON"},
    };
    // A load that returns normally counts as a failure. Each message must contain both the file
    // name handed to the loader and the place or reason of the mistake.
    for (auto& c : cases) {
        try {
            SceneLoader::LoadText(c.text, "Bad.json");
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const JsonIO::Error& e) {
            EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(EngineTest, EventsCallSubscribersInOrder) {
    Event<double> changed;
    std::vector<double> seen;
    changed += [&](double v) { seen.push_back(v); };
    changed += [&](double v) { seen.push_back(-v); };
    changed.Invoke(2);
    EXPECT_EQ(seen, (std::vector<double>{2, -2}));
}

}  // namespace

namespace {

// A panel row as scenes author it: references and plain values side by side.
struct TestRow {
    Label* price = nullptr;
    // This stays null when the scene leaves the key out, as Row1 does below.
    Button* buy = nullptr;
    int amount = 0;
    template <class V>
    void Fields(V& v) {
        // The visitor type is a template parameter, so this one list of keys and members serves
        // whatever walks the row. A member missing here could not be set from a scene file.
        v("price", price);
        v("buy", buy);
        v("amount", amount);
    }
};

class RowPanel : public Component {
public:
    std::vector<TestRow> rows;
    TestRow header;
    // A list of rows and a single row are bound in the same way; the keys inside each come from
    // the row's own field list.
    void Bind(FieldBinder& b) override {
        b("rows", rows);
        b("header", header);
    }
};

// It adds the panel type to the fixture's registrations. The base setup must be called explicitly,
// because overriding it replaces it.
struct SceneRowsTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<RowPanel>("RowPanel");
    }
};

}  // namespace

TEST_F(SceneRowsTest, ListsOfRowsBindTheirReferencesAndFollowTemplateCopies) {
    auto loaded = SceneLoader::LoadText(R"({ "name": "Rows", "objects": [
        { "name": "Shop", "components": [ { "type": "RowPanel",
            "header": { "price": "./Title" },
            "rows": [ { "price": "./Row0/Price", "buy": "./Row0/Buy", "amount": 3 },
                      { "price": "./Row1/Price", "amount": 7 } ] } ],
          "children": [
            { "name": "Title", "components": [ { "type": "Label", "text": "Shop" } ] },
            { "name": "Row0", "children": [ { "name": "Price", "components": [ { "type": "Label", "text": "10" } ] },
                                            { "name": "Buy", "components": [ { "type": "Button" } ] } ] },
            { "name": "Row1", "children": [ { "name": "Price", "components": [ { "type": "Label", "text": "20" } ] } ] } ] } ] })",
                                        "Rows.json");
    Scene::SetCurrent(loaded.get());
    auto* panel = loaded->Find("Shop")->GetComponent<RowPanel>();
    // This has to stop the test when it fails, since the checks below index into the list.
    ASSERT_EQ(panel->rows.size(), 2u);
    EXPECT_EQ(panel->header.price->text(), "Shop");
    EXPECT_EQ(panel->rows[0].price->text(), "10");
    EXPECT_EQ(panel->rows[0].buy, loaded->Find("Shop/Row0/Buy")->GetComponent<Button>());
    EXPECT_EQ(panel->rows[0].amount, 3);
    EXPECT_EQ(panel->rows[1].price->text(), "20");
    EXPECT_EQ(panel->rows[1].buy, nullptr);
    EXPECT_EQ(panel->rows[1].amount, 7);

    // A copy of the panel points into the copy, not into the original.
    GameObject* copy = loaded->Instantiate(*loaded->Find("Shop"), nullptr);
    auto* copied = copy->GetComponent<RowPanel>();
    ASSERT_EQ(copied->rows.size(), 2u);
    // The expected label is looked up from the copy itself, so a reference still pointing at the
    // original's Row1 would differ even though both show the same text.
    EXPECT_EQ(copied->rows[1].price, copy->Find("./Row1/Price")->GetComponent<Label>());
    EXPECT_EQ(copied->header.price, copy->Find("./Title")->GetComponent<Label>());
    EXPECT_EQ(copied->rows[0].amount, 3);
}

// Mistakes a scene author makes are load errors naming the file, the object and the key.
TEST_F(SceneRowsTest, TyposInSceneFilesAreLoadErrors) {
    // The expected text gives the object, the component type in brackets, then the key; for lists
    // it adds the index, as in rows[0].prise. The cases cover misspelt keys, unknown operations, a
    // target lacking the right component and arguments of the wrong kind.
    struct Case {
        const char* object;
        const char* expected;
    } cases[] = {
        {R"({ "name": "A", "components": [ { "type": "Image", "sprte": "x" } ] })", "A [Image].sprte: unknown field"},
        {R"({ "name": "A", "components": [ { "type": "Button", "target": "A", "call": "Recorder.Add", "argumnt": 1 } ] })",
         "A [Button].argumnt: unknown field"},
        {R"({ "name": "A", "components": [ { "type": "Recorder" }, { "type": "Button", "target": "A", "call": "Recorder.Ad" } ] })",
         "A [Button].call: no component has the operation 'Recorder.Ad'"},
        {R"({ "name": "A", "components": [ { "type": "Button", "target": "A", "call": "Recorder.Hit" } ] })",
         "A [Button].call: 'A' has no component for 'Recorder.Hit'"},
        {R"({ "name": "A", "components": [ { "type": "Recorder" }, { "type": "Button", "target": "A", "call": "Recorder.Add", "argument": "three" } ] })",
         "A [Button].argument: expected a whole number"},
        {R"({ "name": "A", "components": [ { "type": "Recorder" }, { "type": "Button", "target": "A", "call": "Recorder.Hit", "argument": 2 } ] })",
         "A [Button].argument: this operation takes no argument"},
        {R"({ "name": "A", "chilren": [] })", "A.chilren: unknown key"},
        {R"({ "name": "A", "rect": { "sise": [1, 2] } })", "A.rect.sise: unknown key"},
        {R"({ "name": "A", "components": [ { "type": "RowPanel", "rows": [ { "prise": "A" } ] } ] })",
         "A [RowPanel].rows[0].prise: unknown field"},
        {R"({ "name": "A", "components": [ { "type": "RowPanel", "rows": [ { "price": "./Nowhere" } ] } ] })",
         "A [RowPanel].rows[0].price: no object at './Nowhere'"},
    };
    for (auto& c : cases) {
        // Each case holds a single object, so the smallest valid scene is wrapped around it and
        // the mistake in the object is the only one.
        std::string text = std::string(R"({ "name": "S", "objects": [ )") + c.object + " ] }";
        try {
            SceneLoader::LoadText(text, "Bad.json");
            ADD_FAILURE() << "loaded: " << c.object;
        } catch (const JsonIO::Error& e) {
            std::string message = e.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the file name.
            EXPECT_EQ(message.rfind("Bad.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

// Every scene the game ships loads cleanly, and every part file is reached from a scene, so a
// typo in any of them fails here rather than on a player's screen.
TEST(ShippedScenes, LoadWithoutAnyUnknownFieldKeyOrOperation) {
    namespace fs = std::filesystem;
    std::string folder = std::string(CHEF_DATA_DIR) + "/scenes";
    // This test has no fixture to register anything, and without the game's component types every
    // scene using them would fail as unknown.
    GameRegistry::RegisterAll();
    std::set<std::string> parts, included;
    // JSON files directly in the folder are scenes, and those in subfolders are parts. Parts are
    // kept as relative paths with forward slashes, so that they can be found as written in the
    // scene text on every platform.
    for (auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".json" && entry.path().parent_path() != fs::path(folder))
            parts.insert(fs::relative(entry.path(), folder).generic_string());
    int scenes = 0;
    for (auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        ++scenes;
        std::string text;
        {
            std::ifstream in(entry.path());
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_NO_THROW(SceneLoader::LoadFile(entry.path().string())) << entry.path();
        // The quotes around the name prevent a false match on the tail of a longer path:
        // "a/b.json" with its quotes is not found inside "x/a/b.json".
        for (auto& part : parts)
            if (text.find("\"" + part + "\"") != std::string::npos) included.insert(part);
    }
    // An empty folder would pass all the other checks, as there would be nothing to load and no
    // part to miss.
    EXPECT_GE(scenes, 2);
    // Parts include other parts: follow them until nothing new is reached.
    for (bool grew = true; grew;) {
        grew = false;
        // The loop goes over a snapshot because it adds to the set itself; whatever is added is
        // read in the next pass. Each further pass needs a new part, so this ends even if parts
        // include one another.
        for (auto& part : std::set<std::string>(included)) {
            std::ifstream in(folder + "/" + part);
            std::string text(std::istreambuf_iterator<char>(in), {});
            for (auto& other : parts)
                if (!included.count(other) && text.find("\"" + other + "\"") != std::string::npos) grew = included.insert(other).second || grew;
        }
    }
    // The search began from the scenes, so parts that only include each other are still reported.
    for (auto& part : parts) EXPECT_TRUE(included.count(part)) << part << " is included by no scene";
}

TEST(EventTest, HandlersMaySubscribeAndLeaveWhileTheEventIsRaised) {
    Event<int> changed;
    std::vector<std::string> calls;
    // The tokens are declared ahead of the handlers because the first handler captures them by
    // reference. The one for the late handlers is overwritten 200 times and ends up naming the
    // last of them.
    Event<int>::Token second = 0, late = 0;
    changed += [&](int v) {
        calls.push_back("first " + std::to_string(v));
        // Grows the list far past its first block while it is being walked.
        if (v == 1)
            for (int i = 0; i < 200; ++i) late = changed.Subscribe([&calls](int w) { calls.push_back("late " + std::to_string(w)); });
        if (v == 2) changed.Unsubscribe(second);
    };
    second = changed.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    changed.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));   // added handlers wait for the next raise
    calls.clear();
    changed.Invoke(2);
    // The first handler removes the second mid-raise: it is not called, the late ones are.
    EXPECT_EQ(calls.size(), 201u);
    EXPECT_EQ(calls[0], "first 2");
    EXPECT_EQ(calls[1], "late 2");
    EXPECT_EQ(changed.Count(), 201u);
    changed.Unsubscribe(late);
    changed.Unsubscribe(late);   // leaving twice does nothing
    EXPECT_EQ(changed.Count(), 200u);
}

TEST(EventTest, AHandlerMayLeaveFromInsideItsOwnCallAndANestedRaise) {
    Event<> tick;
    int calls = 0;
    // Subscribe returns the token only after the handler has been built, so the handler captures
    // this variable by reference and reads the token when it is called.
    Event<>::Token self = 0;
    self = tick.Subscribe([&] {
        ++calls;
        if (calls == 1) tick.Invoke();   // a nested raise calls it again
        tick.Unsubscribe(self);
    });
    // The first call raises the count to 1 and raises the event again; the nested call makes it 2
    // and unsubscribes. Back in the outer call, the second unsubscribe finds nothing to remove.
    tick.Invoke();
    EXPECT_EQ(calls, 2);
    tick.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(tick.Count(), 0u);
}

namespace {
class OnlyOne : public SingleInstance<OnlyOne> {
public:
    // The instance is claimed on Awake and given up on destruction, so the order in which objects
    // wake decides which one is kept.
    void Awake() override { Register(); }
    void OnDestroy() override { Unregister(); }
};
}  // namespace

TEST_F(EngineTest, TheFirstRegisteredInstanceWinsAndADuplicateRemovesItsObject) {
    GameObject* first = scene.CreateObject("First");
    auto* one = first->AddComponent<OnlyOne>();
    GameObject* second = scene.CreateObject("Second");
    second->AddComponent<OnlyOne>();
    scene.StartScene();
    EXPECT_EQ(OnlyOne::Instance(), one);
    EXPECT_EQ(scene.Find("Second"), nullptr);
    scene.Destroy(first);
    Frames(1);
    // The stored pointer is read directly, to see that destroying the object cleared it. Only then
    // can the third object take the place below.
    EXPECT_EQ(OnlyOne::instance, nullptr);
    GameObject* third = scene.CreateObject("Third");
    auto* later = third->AddComponent<OnlyOne>();
    EXPECT_EQ(OnlyOne::Instance(), later);
}

TEST_F(EngineTest, AHiddenStackLaysItsRowsOutWhenItIsShown) {
    GameObject* list = scene.CreateObject("List");
    list->hasRect = true;
    auto* stack = list->AddComponent<VerticalStack>();
    stack->spacing = 10;
    scene.StartScene();
    list->SetActive(false);
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i) {
        GameObject* row = scene.CreateObject("Row" + std::to_string(i), list);
        row->hasRect = true;
        row->rect.sizeDelta = {100, 50};
        rows.push_back(row);
    }
    // The rows are added and reordered while the list is hidden, so showing it must lay out the
    // final order of 2, 0, 1.
    rows[2]->SetSiblingIndex(0);
    list->SetActive(true);
    // Three rows of 50 and two gaps of 10 make 170. Each row starts 60 below the one before, and
    // downwards is negative: 0, -60, -120.
    EXPECT_EQ(list->RectSize().y, 170);
    EXPECT_EQ(rows[2]->rect.anchoredPosition.y, 0);
    EXPECT_EQ(rows[0]->rect.anchoredPosition.y, -60);
    EXPECT_EQ(rows[1]->rect.anchoredPosition.y, -120);
    // Shown, it follows every change at once.
    rows[0]->SetActive(false);
    // A hidden row takes up neither height nor gap, so the last row moves up from -120 into the
    // place that became free.
    EXPECT_EQ(rows[1]->rect.anchoredPosition.y, -60);
}
