// The runtime's own frame cost: many updating objects, and many live routines.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/core/Engine.h"

using namespace kv;

namespace {
class Spinner : public Component {
    KV_COMPONENT(Spinner)
  public:
    float angle = 0;
    void Update() override {
        // At the 1/60 s tick used here this adds 1.5 degrees, so every object writes a changed
        // rotation each frame; the angle is never wrapped.
        angle += 90.f * Time::deltaTime();
        transform().setLocalEulerAngles(Vec3(0, angle, 0));
    }
};

class Waiter : public Component {
  public:
    int wakes = 0;
    Routine Loop(float period) {
        for (;;) {
            co_await WaitForSeconds(period);
            ++wakes;
            // The loop has no exit, so this puts a frame between wakes even when the period is 0.
            co_await NextFrame();
        }
    }
};

void Frames(benchmark::State& state, Engine& e) {
    for (int i = 0; i < 10; ++i) e.Tick(1.f / 60);  // past the first frames' starts
    // Read after the warm-up ticks, so setup and first-frame allocations stay out of the average.
    long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        e.Tick(1.f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::Allocations() - before) / double(frames);
}
}  // namespace

static void BM_Frame2000UpdatingObjects(benchmark::State& state) {
    Engine e;
    for (int i = 0; i < 2000; ++i) e.CreateObject("o")->AddComponent<Spinner>();
    Frames(state, e);
}
BENCHMARK(BM_Frame2000UpdatingObjects);

static void BM_FrameRoutineHeavy(benchmark::State& state) {
    Engine e;
    for (int i = 0; i < 2000; ++i) {
        auto* w = e.CreateObject("w")->AddComponent<Waiter>();
        // Periods run from 0 to 0.06 s, so wakes fall on different frames: i = 6 waits 0.06 s,
        // about 3.6 ticks.
        w->StartCoroutine("loop", w->Loop(0.01f * float(i % 7)));
    }
    Frames(state, e);
}
BENCHMARK(BM_FrameRoutineHeavy);

BENCHMARK_MAIN();
