// Frame cost of a chopper fight: the traffic scene part with its spawner and explosion pool, the
// chopper in its firing run with all three missiles in the air and explosions playing, the car
// driving on at the run's speed. Reports the allocations per frame (the target is none), and fails
// unless the car drove.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchLevel.h"
#include "game/mobs/ChopperBehavior.h"
#include "game/mobs/ExplotionManager.h"
#include "game/mobs/Missile.h"
#include "game/mobs/MobManager.h"

using namespace kv;

namespace {

struct Fight : bench::BenchRoadPart {
    ExplotionManager* xm = nullptr;
    ChopperBehavior* chopper = nullptr;
    long long frame = 0;

    Fight() : BenchRoadPart(40, false) {
        if (!error().empty()) return;
        xm = e.FindObjectOfType<ExplotionManager>();
        if (!xm) return;
        mm->generationOn = false;
        mm->targetGenerationMode = GenerationMode::Chopper;
        for (int i = 0; i < 600 && !chopper; ++i) {
            e.Tick(1.f / 60);
            chopper = ChopperBehavior::instance();
        }
        if (!chopper) return;
        e.Tick(1.f / 60);  // its start, which begins its timeline
        // The fight goes on for as long as the benchmark runs.
        chopper->StopCoroutine("EndLife");
        for (int i = 0; i < 600; ++i) Tick();
    }

    void Tick() {
        // Every missile that is back goes out again, and a few blasts go off besides.
        while (!chopper->disactiveMissiles.empty()) chopper->Fire();
        if (++frame % 6 == 0) xm->MissileExplotionInitiation(Vec3(0, 0, 120 + float(frame % 60)));
        e.Tick(1.f / 60);
    }
};

void BM_ChopperFightFrame(benchmark::State& state) {
    Fight f;
    if (!f.error().empty()) {
        state.SkipWithError(f.error().c_str());
        return;
    }
    if (!f.chopper) {
        state.SkipWithError("no chopper came out");
        return;
    }
    f.StartMeasuring();
    double inFlight = 0, playing = 0;
    for (auto _ : state) {
        f.CountFrame([&] { f.Tick(); });
        inFlight += 3 - double(f.chopper->disactiveMissiles.size());
        playing += f.xm->playing();
    }
    state.counters["missiles_out"] = inFlight / double(f.frames);
    state.counters["explosions_playing"] = playing / double(f.frames);
    f.Report(state);
}
BENCHMARK(BM_ChopperFightFrame)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
