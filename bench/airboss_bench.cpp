// Frame cost of a chopper fight: the traffic scene part with its spawner and explosion pool, the
// chopper in its firing run with all three missiles in the air and explosions playing, the car
// driving on at the run's speed. Reports the allocations per frame (the target is none).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/GameRegistration.h"
#include "game/mobs/ChopperBehavior.h"
#include "game/mobs/ExplotionManager.h"
#include "game/mobs/Missile.h"
#include "game/mobs/MobManager.h"
#include "game/player/PlayerManager.h"
#include "game/world/WorldManager.h"

using namespace kv;

namespace {

class BenchDriver : public Component {
    KV_COMPONENT(BenchDriver)
  public:
    void FixedUpdate() override {
        if (PlayerManager* pm = PlayerManager::instance())
            transform().setPosition(transform().position() + Vec3(0, 0, pm->Speed * Time::fixedDeltaTime()));
    }
};

struct Fight {
    Engine e;
    MobManager* mm = nullptr;
    ExplotionManager* xm = nullptr;
    ChopperBehavior* chopper = nullptr;
    long long frame = 0;

    Fight() {
        Log::SetStderrLevel(LogLevel::Error);
        e.AddModule(std::make_unique<PhysicsModule>());
        RegisterGameComponents();
        InstallGameContent(e);
        Random::InitState(3);
        WorldManager::rand().Seed(5);
        SceneObject* holder = e.CreateObject("PlayerManager");
        holder->SetActive(false);
        auto* pm = holder->AddComponent<PlayerManager>();
        PlayerManager::SetInstance(pm);
        pm->Speed = 40;
        SceneObject* car = e.CreateObject("Car");
        car->transform().setPosition({1.25f, 0, 75});
        car->AddComponent<BenchDriver>();
        pm->player = car;
        std::string err;
        if (!content::BuildSceneFromFile(e, content::ContentDir() + "/scenes/parts/traffic.json", err))
            Log::Error("airboss_bench", err);
        mm = e.FindObjectOfType<MobManager>();
        xm = e.FindObjectOfType<ExplotionManager>();
        if (!mm || !xm) return;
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
    ~Fight() { PlayerManager::ClearInstance(); }

    void Tick() {
        // Every missile that is back goes out again, and a few blasts go off besides.
        while (!chopper->disactiveMissiles.empty()) chopper->Fire();
        if (++frame % 6 == 0) xm->MissileExplotionInitiation(Vec3(0, 0, 120 + float(frame % 60)));
        e.Tick(1.f / 60);
    }
};

void BM_ChopperFightFrame(benchmark::State& state) {
    Fight f;
    if (!f.chopper) {
        state.SkipWithError("no chopper came out");
        return;
    }
    long long before = bench::Allocations();
    long long frames = 0;
    double inFlight = 0, playing = 0;
    for (auto _ : state) {
        f.Tick();
        ++frames;
        inFlight += 3 - double(f.chopper->disactiveMissiles.size());

        playing += f.xm->playing();
    }
    state.counters["allocs_per_frame"] = double(bench::Allocations() - before) / double(frames);
    state.counters["missiles_out"] = inFlight / double(frames);
    state.counters["explosions_playing"] = playing / double(frames);
}
BENCHMARK(BM_ChopperFightFrame)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
