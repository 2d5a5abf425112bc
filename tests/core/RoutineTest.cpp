/*
 * Runs coroutines and delayed calls on one component and checks when they resume and what ends
 * them. Each routine writes to the owner's event list as it passes a point, so the list's order
 * and length show how far it got. StartCoroutine runs the body at once up to its first wait, and
 * after that only engine ticks, stepped through the fixture's Run, move it on. Stopping by name,
 * deactivating the object or destroying it ends a routine; disabling just the component does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace kv;

namespace {
class Owner : public Component {
  public:
    std::vector<std::string> events;
    // The two waits follow one another: the real-time one starts counting only when the scaled one
    // is over, so time spent frozen during the first does not shorten the second.
    Routine Waits(float s) {
        events.push_back("begin");
        co_await WaitForSeconds(s);
        events.push_back("scaled");
        co_await WaitForSecondsRealtime(s);
        events.push_back("real");
    }
    Routine Child() {
        events.push_back("child");
        co_await NextFrame();
        events.push_back("child done");
    }
    Routine Parent() {
        co_await Child();
        events.push_back("parent done");
    }
    // Never ends by itself. It logs one tick on starting and one per frame after that, so the
    // number of events tells how many times it was resumed.
    Routine Forever() {
        for (;;) {
            events.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        events.push_back("fixed");
        co_await WaitForEndOfFrame();
        events.push_back("end of frame");
    }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    Owner* owner = nullptr;
    void SetUp() override { owner = engine.CreateObject("o")->AddComponent<Owner>(); }
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
};
}  // namespace

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenFollowsScaledAndRealTime) {
    owner->StartCoroutine("w", owner->Waits(1.0f));
    EXPECT_EQ(owner->events, (std::vector<std::string>{"begin"}));
    Time::setTimeScale(0);
    Run(20);  // two real seconds, no scaled time
    EXPECT_EQ(owner->events.size(), 1u);
    Time::setTimeScale(1);
    // Ten ticks of 0.1 s make up the one scaled second. The twenty frozen ones before them counted
    // for nothing.
    Run(10);
    EXPECT_EQ(owner->events, (std::vector<std::string>{"begin", "scaled"}));
    Time::setTimeScale(0);  // real-time waits go on while frozen
    Run(10);
    EXPECT_EQ(owner->events.back(), "real");
    EXPECT_FALSE(owner->IsRunning("w"));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheParentContinues) {
    owner->StartCoroutine(owner->Parent());
    EXPECT_EQ(owner->events, (std::vector<std::string>{"child"}));
    Run(1);
    EXPECT_EQ(owner->events, (std::vector<std::string>{"child", "child done", "parent done"}));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, StopByNameAndByDeactivation) {
    owner->StartCoroutine("loop", owner->Forever());
    Run(2);
    owner->StopCoroutine("loop");
    Run(2);
    // One event at the start and one from each of two frames; the two frames after the stop add
    // none.
    EXPECT_EQ(owner->events.size(), 3u);
    owner->StartCoroutine("loop", owner->Forever());
    owner->gameObject().SetActive(false);
    owner->gameObject().SetActive(true);
    Run(2);
    // The restart logs the fourth event at once. Deactivation then ends the routine for good:
    // switching the object back on does not resume it.
    EXPECT_EQ(owner->events.size(), 4u);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
    owner->StartCoroutine("loop", owner->Forever());
    owner->set_enabled(false);
    Run(2);
    EXPECT_EQ(owner->events.size(), 3u);
}

TEST_F(RoutineTest, FixedStepAndEndOfFrameWaits) {
    engine.Tick(0.001f);
    owner->StartCoroutine(owner->Fixed());
    engine.Tick(0.001f);  // no physics step fits
    EXPECT_TRUE(owner->events.empty());
    // A step now fits, and both waits end within this one tick, the physics step coming before the
    // end of the frame.
    engine.Tick(0.02f);
    EXPECT_EQ(owner->events, (std::vector<std::string>{"fixed", "end of frame"}));
}

TEST_F(RoutineTest, ScheduledMethodRunsAfterDelayUnlessCancelled) {
    int a = 0, b = 0;
    owner->Invoke("A", 0.25f, [&] { ++a; });
    owner->Invoke("B", 0.25f, [&] { ++b; });
    owner->CancelInvoke("B");
    EXPECT_TRUE(owner->IsInvoking("A"));
    // Two ticks reach 0.2 s, short of the 0.25 s delay; the third reaches 0.3 s and fires the
    // call.
    Run(2);
    EXPECT_EQ(a, 0);
    Run(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(owner->IsInvoking("A"));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsEverything) {
    int fired = 0;
    owner->StartCoroutine(owner->Forever());
    // Due on the second tick at 0.2 s, so three ticks would show it had the owner lived.
    owner->Invoke("X", 0.15f, [&] { ++fired; });
    engine.Destroy(&owner->gameObject());
    Run(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine.routineCount(), 0u);
}
