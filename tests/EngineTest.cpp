// The engine's promises that the game relies on: when timed steps run, what copying a
// template does, how singletons are found, how scenes are read from data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/Event.h"
#include "platform/FieldBinder.h"
#include "platform/Label.h"
#include "platform/SceneLoader.h"
#include "platform/Singleton.h"
#include "platform/Time.h"

namespace {

std::vector<std::string> journal;

class Recorder : public Component {
public:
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
    Coroutine Forever() {
        while (true) {
            ++hits;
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
        ComponentRegistry::RegisterPlatformComponents();
        ComponentRegistry::Register<Recorder>("Recorder");
        ComponentRegistry::RegisterOperation("Recorder.Hit", &Recorder::Hit);
        ComponentRegistry::RegisterOperation("Recorder.Add", &Recorder::Add);
    }
    void TearDown() override { Scene::SetCurrent(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
    }
};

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
    r->StartCoroutine(r->Steps("x"));
    r->StartCoroutine(r->Steps("y"));
    EXPECT_EQ(journal, (std::vector<std::string>{"x.1", "y.1"}));
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "x.2", "y.2"}));
    // half a second is 30 frames of 1/60 s: not on the 29th, on the 30th
    journal.clear();
    Frames(29);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "x.3"), 0);
    Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "x.3"), 1);
    EXPECT_EQ(scene.scheduler().Count(), 0u);
}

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
    EXPECT_EQ(a->hits, 3);
    a->StopCoroutine(handle);
    scene.Destroy(&b->gameObject());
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
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "gone", "b.Update", "a.Update", "b.Update"}));
    EXPECT_EQ(scene.Find("Effect"), nullptr);
}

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
    EXPECT_EQ(a->position(), (Vec3{1.5f, 2, 0}));
    parent->localEulerAngles = {0, 180, 0};  // turning around mirrors the children
    EXPECT_FLOAT_EQ(a->position().x, 0.5f);
    parent->localEulerAngles = {0, 360, 0};
    EXPECT_EQ(a->position(), (Vec3{1.5f, 2, 0}));
    b->SetSiblingIndex(0);
    EXPECT_EQ(parent->GetChild(0), b);
    b->SetPosition({3, 3, 0});
    EXPECT_EQ(b->localPosition(), (Vec3{2, 1, 0}));
}

TEST_F(EngineTest, SceneFileBuildsObjectsReferencesAndBoundControls) {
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
    EXPECT_FLOAT_EQ(go.x, 440);
    EXPECT_FLOAT_EQ(go.y, 60);
    loaded->Find("Canvas/Go")->GetComponent<Button>()->Press();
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
