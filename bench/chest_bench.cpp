// Frame cost of the busiest road (every pooled vehicle out) with every chest pool in use, beside
// the same road with no chest on it, and the allocations per frame while traffic throws chests.
// Every repetition fails unless its car drove.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/BenchLevel.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/pickups/ChestManager.h"
#include "game/pickups/GenerateChests.h"
#include "game/player/CarCollisions.h"
#include "game/player/PlayerManager.h"
#include "game/profile/ResourcesManager.h"

using namespace kv;

namespace {

enum class Chests { None, AllPools, Thrown };

constexpr ChestType kKinds[] = {ChestType::gold,         ChestType::boost,  ChestType::damage,
                                ChestType::damage_air,   ChestType::health, ChestType::MB,
                                ChestType::damage_crane, ChestType::drum};

// Every free chest goes back out ahead of the car, spread over the four lanes.
void FillRoad(ChestManager& cm, float carZ) {
    int n = 0;
    for (ChestType t : kKinds)
        while (SceneObject* c = cm.GetFree(t)) {
            c->transform().SetPositionAndRotation(
                Vec3(-3.75f + 2.5f * float(n % 4), 0.675f, carZ + 40 + 3.f * float(n % 40)),
                Quat(1, 0, 0, 0));
            if (auto* cb = c->GetComponent<ChestBehaviour>()) cb->SetUpStacionaryBase();
            ++n;
        }
}

void Run(benchmark::State& state, Chests mode) {
    bench::BenchLevel level(bench::Traffic::Busiest);
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    Engine& e = level.e;
    ChestManager* cm = ChestManager::instance();
    if (!cm) {
        state.SkipWithError("no chest manager in the level");
        return;
    }
    // No chests at all: the pools are emptied without anything being set up.
    if (mode == Chests::None)
        for (ChestType t : kKinds)
            while (cm->GetFree(t)) {
            }
    // The chest damage must not end the run while it is measured (the level read its own values).
    ResourcesManager::SkullboxDMGProperty = 0;
    for (int i = 0; i < 2; ++i) e.Tick(1.f / 60);
    if (PlayerManager* pm = PlayerManager::instance())
        if (CarCollisions* cc = pm->carCollisions()) cc->SetupChestDamage();
    SceneObject* thrower = e.CreateObject("BenchThrower");
    auto* gen = thrower->AddComponent<GenerateChests>();
    gen->set_enabled(false);

    auto tick = [&] {
        const double z = level.carZ();
        const float carZ = std::isnan(z) ? 0.f : float(z);
        if (mode == Chests::AllPools) FillRoad(*cm, carZ);
        if (mode == Chests::Thrown) {
            thrower->transform().setPosition(Vec3(1.25f, 3.5f, carZ + 60));
            gen->Throw();
        }
        level.Tick();  // with every pooled vehicle sent out
    };
    for (int i = 0; i < 300; ++i) tick();
    level.StartMeasuring();
    double inUse = 0;
    for (auto _ : state) {
        level.CountFrame(tick);
        for (ChestType t : kKinds)
            if (ChestsContainer* c = cm->ContainerOf(t)) inUse += double(c->chestInUse.size());
    }
    state.counters["chests_out"] = inUse / double(level.frames);
    PlayerManager* pm = PlayerManager::instance();
    state.counters["car_wrecked"] = pm && pm->killed() ? 1 : 0;
    level.Report(state);
}

}  // namespace

static void BM_BusiestRoadNoChests(benchmark::State& state) {
    Run(state, Chests::None);
}
BENCHMARK(BM_BusiestRoadNoChests)->Iterations(2000);

static void BM_BusiestRoadEveryChestPoolInUse(benchmark::State& state) {
    Run(state, Chests::AllPools);
}
BENCHMARK(BM_BusiestRoadEveryChestPoolInUse)->Iterations(2000);

static void BM_BusiestRoadChestsThrownEveryFrame(benchmark::State& state) {
    Run(state, Chests::Thrown);
}
BENCHMARK(BM_BusiestRoadChestsThrownEveryFrame)->Iterations(2000);

BENCHMARK_MAIN();
