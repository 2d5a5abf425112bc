// The order of a frame's callbacks, as game code relies on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace kv;

namespace {
// Where the probes write; null means they stay silent. It points into the running fixture, so it
// is only good between SetUp and TearDown.
std::vector<std::string>* gLog = nullptr;

class Probe : public Component {
    KV_COMPONENT(Probe)
  public:
    std::string id;
    // Called after "Update" is logged, so whatever it sets off appears in the log behind this
    // probe's own entry.
    std::function<void(Probe&)> onUpdate;
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override {
        Add("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

  private:
    void Add(const char* what) {
        if (gLog) gLog->push_back(id + "." + what);
    }
};

struct LifecycleTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> log;
    void SetUp() override {
        gLog = &log;
        Time::setFixedDeltaTime(100);  // keep physics steps out of the logs unless a test wants them
    }
    // The fixture's log is declared after the engine and so is destroyed before it. Clearing the
    // pointer here keeps callbacks made while the engine goes down from writing to a dead vector.
    void TearDown() override { gLog = nullptr; }
    // The object is switched off while the probe is added and named, then on again. Activation is
    // what wakes the probe, so its Awake and OnEnable entries already carry the id.
    Probe* Make(const std::string& id, Transform* parent = nullptr) {
        SceneObject* o = engine.CreateObject(id, parent);
        o->SetActive(false);
        auto* p = o->AddComponent<Probe>();
        p->id = id;
        o->SetActive(true);
        return p;
    }
};
}  // namespace

TEST_F(LifecycleTest, BuiltObjectsAwakeBeforeAnyStartAndStartBeforeAnyUpdate) {
    // One tick of 0.02 s then holds exactly one physics step, which puts a single FixedUpdate per
    // probe between Start and Update.
    Time::setFixedDeltaTime(0.02f);
    engine.BeginBuild();
    Make("a");
    Make("b");
    engine.EndBuild();
    engine.Tick(0.02f);
    std::vector<std::string> expected = {"a.Awake",  "a.OnEnable", "b.Awake",       "b.OnEnable",
                                         "a.Start",  "b.Start",    "a.FixedUpdate", "b.FixedUpdate",
                                         "a.Update", "b.Update",   "a.LateUpdate",  "b.LateUpdate"};
    EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    Probe* a = Make("a");
    a->onUpdate = [this](Probe& self) {
        // The frame check makes "late" once only. Its Awake and OnEnable run inside Make, so they
        // land between a.Update and a.LateUpdate, while its Start, Update and LateUpdate wait for
        // the next frame.
        if (Time::frameCount() == 2) Make("late");
        (void)self;
    };
    engine.Tick(0.01f);
    log.clear();
    engine.Tick(0.01f);  // frame 2: "late" is made in a's Update
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "late.Awake", "late.OnEnable", "a.LateUpdate"}));
    log.clear();
    engine.Tick(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "a.Update", "late.Update", "a.LateUpdate",
                                             "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationRunsDisableAtOnceAndSkipsUpdates) {
    Probe* p = Make("p");
    Probe* child = Make("c", &p->transform());
    engine.Tick(0.01f);
    log.clear();
    // The callbacks run inside SetActive, parent before child, with no tick needed. The child is
    // not switched off itself; it is inactive only through its parent, and so comes back with it,
    // enabled again but not woken a second time.
    p->gameObject().SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    log.clear();
    engine.Tick(0.01f);
    EXPECT_TRUE(log.empty());
    p->gameObject().SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

// What one component's Update switches on or off takes effect for the rest of the same pass, in
// update order, whatever the loop remembers of who can run.
TEST_F(LifecycleTest, UpdateSwitchingOthersOnOrOffActsWithinTheSamePass) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    Probe* c = Make("c");
    Probe* d = Make("d");
    engine.Tick(0.01f);
    c->set_enabled(false);
    engine.Tick(0.01f);  // settled: c stays out
    // Both targets come after a in update order. So c, which sat out the whole previous frame,
    // must be picked up in this pass, and b, which ran in that frame, must be dropped from it.
    a->onUpdate = [&](Probe&) {
        c->set_enabled(true);
        b->set_enabled(false);
    };
    log.clear();
    engine.Tick(0.01f);
    // Keeps the entries ending in ".Update", 7 characters with the dot. The dot matters:
    // "a.LateUpdate" ends in "eUpdate" and is left out.
    auto updates = [&] {
        std::vector<std::string> u;
        for (const std::string& e : log)
            if (e.size() > 7 && e.compare(e.size() - 7, 7, ".Update") == 0) u.push_back(e);
        return u;
    };
    EXPECT_EQ(updates(), (std::vector<std::string>{"a.Update", "c.Update", "d.Update"}));
    // Destruction itself waits for the end of the frame, yet d, whose turn is still to come, gets
    // no Update in this pass. b is missing because it is still disabled.
    a->onUpdate = [&](Probe&) { engine.Destroy(&d->gameObject()); };
    log.clear();
    engine.Tick(0.01f);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a.Update", "c.Update"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtEndOfFrameAndHandlesReadAbsent) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    Handle<SceneObject> hb(&b->gameObject());
    Handle<Probe> hbc(b);
    a->onUpdate = [&](Probe&) {
        if (Time::frameCount() == 2) engine.Destroy(&b->gameObject());
    };
    engine.Tick(0.01f);
    log.clear();
    engine.Tick(0.01f);
    // From the call to Destroy on, b gets neither Update nor LateUpdate; OnDisable and OnDestroy
    // follow once the frame's other callbacks are done.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hbc);
    // An emptied handle still knows that it once pointed at something, which tells a destroyed
    // target from one never assigned.
    EXPECT_TRUE(hb.wasSet());
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotStartedUntilEnabled) {
    SceneObject* o = engine.CreateObject("o");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    p->id = "p";
    // Disabled before the object is activated, so activation brings Awake alone. OnEnable comes
    // later from set_enabled, and Start from the tick after it.
    p->set_enabled(false);
    o->SetActive(true);
    engine.Tick(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake"}));
    log.clear();
    p->set_enabled(true);
    engine.Tick(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    Time::setFixedDeltaTime(0.02f);
    Make("a");
    // Uses up the start frame and leaves 0.01 s over. With the 60 ticks that makes 1.01 s, or 50.5
    // steps, so the count stays at 50 even if rounding shifts the sum a little.
    engine.Tick(0.01f);
    int fixed = 0;
    for (int i = 0; i < 60; ++i) {
        log.clear();
        engine.Tick(1.f / 60);
        for (auto& s : log) fixed += s == "a.FixedUpdate";
    }
    EXPECT_EQ(fixed, 50);  // one second at 0.02 s a step
    // A scale of 0 stops physics steps and deltaTime, but the frame still runs and unscaled time
    // still moves.
    Time::setTimeScale(0);
    log.clear();
    engine.Tick(0.5f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.FixedUpdate"), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
    EXPECT_GT(Time::unscaledDeltaTime(), 0);
}

TEST_F(LifecycleTest, AnInactiveCopySleepsUntilItsRootIsActivatedThenWakesAsAFreshCopy) {
    SceneObject* tpl = engine.CreateTemplate("tpl");
    // The id is set on the template's probe only. The copies log under the same names, so the
    // field's value travels with the component.
    tpl->AddComponent<Probe>()->id = "root";
    SceneObject* child = engine.CreateObject("child", &tpl->transform());
    child->AddComponent<Probe>()->id = "child";

    SceneObject* copy = engine.InstantiateInactive(tpl, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
    // The empty log covers the template's own probes too: neither they nor the copy's have run
    // anything by now.
    engine.Tick(0.01f);
    EXPECT_TRUE(log.empty()) << "nothing in the copy wakes while it waits";

    copy->SetActive(true);
    EXPECT_EQ(log,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    log.clear();
    engine.Tick(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"root.Start", "child.Start", "root.Update", "child.Update",
                                             "root.LateUpdate", "child.LateUpdate"}));
}
