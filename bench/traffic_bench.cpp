// Frame cost of a road with traffic: none, the spawner's normal flow, and every pooled vehicle
// on the road at once, with the player's car driving through it and its contacts resolved.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// The counter's sized delete frees what its new allocated; GCC cannot see that through inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "bench/AllocCounter.h"
#pragma GCC diagnostic pop
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/GameRegistration.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/MobManager.h"
#include "game/player/CarCollisions.h"
#include "game/player/PlayerManager.h"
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

}  // namespace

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
