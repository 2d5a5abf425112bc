// Frame cost of a road with traffic: none, the spawner's normal flow, and every pooled vehicle
// on the road at once, with the player's car driving through it and its contacts resolved.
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
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/MobManager.h"
#include "game/modes/GamemodeManager.h"
#include "game/player/CarCollisions.h"
#include "game/player/PlayerManager.h"
#include "game/profile/ResourcesManager.h"
#include "game/world/WorldManager.h"

using namespace kv;

namespace {

// Moves the stand-in car along its lane at the run's speed.
class BenchDriver : public Component {
    KV_COMPONENT(BenchDriver)
  public:
    void FixedUpdate() override {
        if (PlayerManager* pm = PlayerManager::instance())
            transform().setPosition(transform().position() + Vec3(0, 0, pm->Speed * Time::fixedDeltaTime()));
    }
};

enum class Traffic { None, Normal, Busiest };

struct Scene {
    Engine e;
    MobManager* mm = nullptr;
    PlayerManager* pm = nullptr;

    explicit Scene(Traffic t) {
        Log::SetStderrLevel(LogLevel::Error);
        e.AddModule(std::make_unique<PhysicsModule>());
        RegisterGameComponents();
        InstallGameContent(e);
        Random::InitState(3);
        WorldManager::rand().Seed(5);

        SceneObject* holder = e.CreateObject("PlayerManager");
        holder->SetActive(false);
        pm = holder->AddComponent<PlayerManager>();
        PlayerManager::SetInstance(pm);
        pm->Speed = 60;
        SceneObject* car = e.CreateObject("Car");
        car->transform().setPosition({1.25f, 0, 75});
        car->layer = CollisionLayers::Car;
        auto* rb = car->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        auto* box = car->AddComponent<BoxCollider>();
        box->size = {1.8f, 1.3f, 4.4f};
        box->center = {0, 0.7f, 0};
        car->AddComponent<BenchDriver>();
        pm->player = car;

        std::string err;
        if (!content::BuildSceneFromFile(e, content::ContentDir() + "/scenes/parts/traffic.json", err))
            Log::Error("traffic_bench", err);
        mm = e.FindObjectOfType<MobManager>();
        if (mm && t == Traffic::None) mm->generationOn = false;
        busiest = t == Traffic::Busiest;
        for (int i = 0; i < 120; ++i) Tick();
    }
    ~Scene() { PlayerManager::ClearInstance(); }

    void Tick() {
        if (busiest && mm) {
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
    if (!s.mm) {
        state.SkipWithError("the traffic scene part did not load");
        return;
    }
    long long before = bench::Allocations();
    long long frames = 0;
    double vehicles = 0;
    for (auto _ : state) {
        s.Tick();
        ++frames;
        vehicles += s.mm->mobCount;
    }
    state.counters["allocs_per_frame"] = double(bench::Allocations() - before) / double(frames);
    state.counters["records"] = vehicles / double(frames);
}

// The fast-road level itself, headless (no drawing), with its scenario held in the starting mode
// and truck hits made harmless so that the car drives on for the whole measurement.
void RunLevel(benchmark::State& state, Traffic t) {
    std::string text;
    if (!content::ReadTextFile(content::ContentDir() + "/scenes/level_fast_road.json", text)) {
        state.SkipWithError("no level_fast_road scene");
        return;
    }
    Log::SetStderrLevel(LogLevel::Error);
    Engine e;
    e.AddModule(std::make_unique<PhysicsModule>());
    RegisterGameComponents();
    InstallGameContent(e);
    content::InstallSceneResolver(e);
    Random::InitState(3);
    WorldManager::rand().Seed(5);
    ResourcesManager::TruckRearDMG = 0;
    ResourcesManager::TruckSideDMG = 0;
    if (!e.LoadSceneNow("level_fast_road")) {
        state.SkipWithError("level_fast_road did not load");
        return;
    }
    if (GamemodeManager* g = e.FindObjectOfType<GamemodeManager>()) {
        g->StopAllCoroutines();
        g->set_enabled(false);
    }
    auto tick = [&] {
        MobManager* mm = MobManager::instance();
        if (mm && t == Traffic::Busiest)
            for (int lane = 0; lane < 4; ++lane) {
                mm->AddTruck(lane, lane % 2 == 0, false, 1);
                mm->AddTruck(lane, false, false, 1);
            }
        e.Tick(1.f / 60);
    };
    if (MobManager* mm = MobManager::instance(); mm && t == Traffic::None) mm->generationOn = false;
    for (int i = 0; i < 300; ++i) tick();
    long long before = bench::Allocations();
    long long frames = 0;
    double records = 0;
    for (auto _ : state) {
        tick();
        ++frames;
        if (MobManager* mm = MobManager::instance()) records += mm->mobCount;
    }
    state.counters["allocs_per_frame"] = double(bench::Allocations() - before) / double(frames);
    state.counters["records"] = records / double(frames);
    ResourcesManager::ResetToDefaults();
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
