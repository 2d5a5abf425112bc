// Frame cost of a road with traffic: none, the spawner's normal flow, and every pooled vehicle
// on the road at once, with the player's car driving through it and its contacts resolved. Every
// repetition fails unless its car drove; allocations are counted over the whole malloc family.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchLevel.h"

using namespace kv;
using bench::Traffic;

namespace {

struct Scene : bench::BenchRoadPart {
    explicit Scene(Traffic t) : BenchRoadPart(60, true) {
        if (!error().empty()) return;
        if (t == Traffic::None) mm->generationOn = false;
        busiest = t == Traffic::Busiest;
        for (int i = 0; i < 120; ++i) Tick();
    }

    void Tick() {
        if (busiest) {
            // Every vehicle the pools hold goes out as soon as it is back.
            for (int lane = 0; lane < 4; ++lane) {
                mm->AddTruck(lane, lane % 2 == 0, lane == 2, 1);
                mm->AddTruck(lane, false, false, 1);
            }
            mm->AddPolice(3, 1);
        }
        e.Tick(1.f / 60);
    }
    bool busiest = false;
};

void Run(benchmark::State& state, Traffic t) {
    Scene s(t);
    if (!s.error().empty()) {
        state.SkipWithError(s.error().c_str());
        return;
    }
    s.StartMeasuring();
    double vehicles = 0;
    for (auto _ : state) {
        s.CountFrame([&] { s.Tick(); });
        vehicles += s.mm->mobCount;
    }
    state.counters["records"] = vehicles / double(s.frames);
    s.Report(state);
}

void RunLevel(benchmark::State& state, Traffic t) {
    bench::BenchLevel level(t);
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    // The level's first 10 s settle its pools, as the headless run's count of steady frames has it.
    for (int i = 0; i < 600; ++i) level.Tick();
    level.StartMeasuring();
    double records = 0;
    for (auto _ : state) {
        level.CountFrame([&] { level.Tick(); });
        if (MobManager* mm = MobManager::instance()) records += mm->mobCount;
    }
    state.counters["records"] = records / double(level.frames);
    level.Report(state);
}

}  // namespace

static void BM_LevelFrameWithoutTraffic(benchmark::State& state) {
    RunLevel(state, Traffic::None);
}
BENCHMARK(BM_LevelFrameWithoutTraffic)->Iterations(3000);

static void BM_LevelFrameNormalTraffic(benchmark::State& state) {
    RunLevel(state, Traffic::Normal);
}
BENCHMARK(BM_LevelFrameNormalTraffic)->Iterations(3000);

static void BM_LevelFrameBusiestTraffic(benchmark::State& state) {
    RunLevel(state, Traffic::Busiest);
}
BENCHMARK(BM_LevelFrameBusiestTraffic)->Iterations(3000);

static void BM_FrameWithoutTraffic(benchmark::State& state) {
    Run(state, Traffic::None);
}
BENCHMARK(BM_FrameWithoutTraffic);

static void BM_FrameNormalTraffic(benchmark::State& state) {
    Run(state, Traffic::Normal);
}
BENCHMARK(BM_FrameNormalTraffic);

static void BM_FrameBusiestTraffic(benchmark::State& state) {
    Run(state, Traffic::Busiest);
}
BENCHMARK(BM_FrameBusiestTraffic);

BENCHMARK_MAIN();
