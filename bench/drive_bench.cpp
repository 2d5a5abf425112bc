// Cost of one frame of the fast-road level (game logic and physics, no drawing) at 60 frames per
// second of game time, once the run is under way, and the heap allocations per such frame.
// Arg 0: the road and the car alone; arg 1: with the level's traffic (a wreck is continued at
// once, as a paid continue would).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "game/GameRegistration.h"
#include "game/mobs/MobManager.h"
#include "game/modes/ModesRegistration.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/GuiManager.h"
#include "game/world/WorldManager.h"

namespace {

struct Level {
    std::unique_ptr<kv::Engine> e;
    bool traffic;

    explicit Level(bool withTraffic) : traffic(withTraffic) {
        kv::Log::SetStderrLevel(kv::LogLevel::Error);
        static const std::string dir = [] {
            auto d = std::filesystem::temp_directory_path() /
                     ("korvane_drive_bench_" + std::to_string(::getpid()));
            std::filesystem::create_directories(d);
            return d.string();
        }();
        kv::PrefsStore::Instance().Open(dir);
        GameSettings::Restart();
        RegisterGameComponents();
        RegisterModesComponents();
        e = std::make_unique<kv::Engine>();
        e->AddModule(std::make_unique<kv::InputModule>());
        e->AddModule(std::make_unique<kv::PhysicsModule>());
        InstallGameContent(*e);
        InstallModesContent(*e);
        kv::content::InstallSceneResolver(*e);
        kv::Random::InitState(9);
        WorldManager::SeedRand(9);
        if (!e->LoadSceneNow("level_fast_road"))
            kv::Log::Error("drive_bench", "level_fast_road did not load");
        for (int i = 0; i < 900; ++i) Tick();  // the run is under way: pools warm, road recycling
    }
    void Tick() {
        if (!traffic)
            if (MobManager* m = MobManager::instance()) m->generationOn = false;
        GameSettings::gas(1);
        if (PlayerManager* pm = PlayerManager::instance())
            if (pm->killed() && !pm->IsAlive()) {
                pm->Respawn();
                if (GuiManager* g = GuiManager::instance()) g->ContinueGameplay();
            }
        e->Tick(1.f / 60);
    }
};

void BM_DriveFrame(benchmark::State& state) {
    Level level(state.range(0) != 0);
    const long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        level.Tick();
        ++frames;
    }
    const long long allocs = bench::Allocations() - before;
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
    if (PlayerManager* pm = PlayerManager::instance()) state.counters["kmh"] = pm->Speed * 2.5f;
}
BENCHMARK(BM_DriveFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
