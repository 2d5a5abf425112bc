// The set-ups the frame benchmarks share, and the allocation test with them: the fast-road level
// run headless with its scenario held and truck hits made harmless, or the traffic scene part
// with a stand-in car driven along its lane. Each repetition of a benchmark builds its own, and
// each checks that its car really drove (a level whose car stands still measures nothing).
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/alloc/AllocCounter.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/GameRegistration.h"
#include "game/analytics/AnalyticsClient.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/MobManager.h"
#include "game/modes/GamemodeManager.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ResourcesManager.h"
#include "game/world/WorldManager.h"

namespace bench {

enum class Traffic { None, Normal, Busiest };

// Moves the stand-in car along its lane at the run's speed.
class BenchDriver : public kv::Component {
    KV_COMPONENT(BenchDriver)
  public:
    void FixedUpdate() override {
        if (PlayerManager* pm = PlayerManager::instance())
            transform().setPosition(transform().position() +
                                    kv::Vec3(0, 0, pm->Speed * kv::Time::fixedDeltaTime()));
    }
};

// What every set-up shares: the engine with physics and the game's content, seeded alike.
class BenchWorld {
  public:
    kv::Engine e;

    BenchWorld() {
        kv::Log::SetStderrLevel(kv::LogLevel::Error);
        e.AddModule(std::make_unique<kv::PhysicsModule>());
        RegisterGameComponents();
        InstallGameContent(e);
        kv::Random::InitState(3);
        WorldManager::rand().Seed(5);
        // The tank is process-wide: a full one for every repetition, or the sixth run in a
        // process would find it empty and its car parked.
        GameSettings::gas(1);
    }

    // Where the player's car is along the road.
    double carZ() const {
        PlayerManager* pm = PlayerManager::instance();
        kv::SceneObject* car = pm ? pm->player.get() : nullptr;
        return car ? car->transform().position().z : std::nan("");
    }
    // Marks where the measurement starts.
    void StartMeasuring() { startZ_ = carZ(); }
    // Empty when the car drove at least a metre a second since StartMeasuring, else what went wrong.
    // A run too short to tell (the benchmark library's first probe of one frame) passes.
    std::string NotRunning(long long frames) const {
        const double z = carZ();
        if (std::isnan(z) || std::isnan(startZ_)) return "the level has no player's car";
        if (frames < 30) return {};
        const double need = double(frames) / 60.0;
        if (z - startZ_ < need)
            return "the level is not running: the car moved " + std::to_string(z - startZ_) + " m in " +
                   std::to_string(frames) + " frames";
        return {};
    }

    // Runs one measured frame, counting its allocations (the whole malloc family, this thread),
    // and apart from them those of steady frames: frames in which the road copied no segment
    // into its pool and no analytics event was recorded (both make new records by design).
    template <class F>
    void CountFrame(F&& tick) {
        WorldManager* world = WorldManager::instance();
        const int copies = world ? world->segmentCopiesMade() : 0;
        const int64_t events = AnalyticsRuntime::EventsSent();
        const long long before = kv::AllocCounter::ThisThread();
        tick();
        const long long n = kv::AllocCounter::ThisThread() - before;
        allocations += n;
        ++frames;
        world = WorldManager::instance();
        if ((world ? world->segmentCopiesMade() : 0) != copies || AnalyticsRuntime::EventsSent() != events)
            return;
        ++steadyFrames;
        steadyAllocations += n;
    }
    long long frames = 0, allocations = 0, steadyFrames = 0, steadyAllocations = 0;
    // The counters every frame benchmark reports.
    template <class State>
    void Report(State& state) const {
        state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
        state.counters["allocs_per_steady_frame"] =
            double(steadyAllocations) / double(steadyFrames ? steadyFrames : 1);
        state.counters["steady_frames"] = double(steadyFrames);
        if (std::string why = NotRunning(frames); !why.empty()) state.SkipWithError(why.c_str());
    }

  private:
    double startZ_ = std::nan("");
};

// The fast-road level itself, headless (no drawing), with its scenario held in the starting mode
// and truck hits and damage chests made harmless so that the car drives on for the whole
// measurement.
class BenchLevel : public BenchWorld {
  public:
    explicit BenchLevel(Traffic t) : traffic_(t) {
        std::string text;
        if (!kv::content::ReadTextFile(kv::content::ContentDir() + "/scenes/level_fast_road.json", text)) {
            error_ = "no level_fast_road scene";
            return;
        }
        kv::content::InstallSceneResolver(e);
        ResourcesManager::TruckRearDMG = 0;
        ResourcesManager::TruckSideDMG = 0;
        if (!e.LoadSceneNow("level_fast_road")) {
            error_ = "level_fast_road did not load";
            return;
        }
        if (GamemodeManager* g = e.FindObjectOfType<GamemodeManager>()) {
            g->StopAllCoroutines();
            g->set_enabled(false);
        }
        // Nor may the damage chests on the road end the run (the level read its own values).
        ResourcesManager::SkullboxDMGProperty = 0;
        if (MobManager* mm = MobManager::instance(); mm && t == Traffic::None) mm->generationOn = false;
    }
    ~BenchLevel() { ResourcesManager::ResetToDefaults(); }

    // Empty when the level loaded.
    const std::string& error() const { return error_; }

    void Tick() {
        MobManager* mm = MobManager::instance();
        if (mm && traffic_ == Traffic::Busiest)
            for (int lane = 0; lane < 4; ++lane) {
                mm->AddTruck(lane, lane % 2 == 0, false, 1);
                mm->AddTruck(lane, false, false, 1);
            }
        e.Tick(1.f / 60);
    }

  private:
    Traffic traffic_;
    std::string error_;
};

// The traffic scene part around a kinematic stand-in car that drives along its lane.
class BenchRoadPart : public BenchWorld {
  public:
    PlayerManager* pm = nullptr;
    MobManager* mm = nullptr;

    // `solidCar` puts the stand-in in the car's collision layer with a box and a body, so that
    // traffic meets it; without it the stand-in is a bare point the spawners follow.
    BenchRoadPart(float speed, bool solidCar) {
        kv::SceneObject* holder = e.CreateObject("PlayerManager");
        holder->SetActive(false);
        pm = holder->AddComponent<PlayerManager>();
        PlayerManager::SetInstance(pm);
        pm->Speed = speed;
        kv::SceneObject* car = e.CreateObject("Car");
        car->transform().setPosition({1.25f, 0, 75});
        if (solidCar) {
            car->layer = CollisionLayers::Car;
            auto* rb = car->AddComponent<kv::Rigidbody>();
            rb->isKinematic = true;
            auto* box = car->AddComponent<kv::BoxCollider>();
            box->size = {1.8f, 1.3f, 4.4f};
            box->center = {0, 0.7f, 0};
        }
        car->AddComponent<BenchDriver>();
        pm->player = car;
        std::string err;
        if (!kv::content::BuildSceneFromFile(e, kv::content::ContentDir() + "/scenes/parts/traffic.json",
                                             err))
            error_ = "the traffic scene part did not load: " + err;
        mm = e.FindObjectOfType<MobManager>();
        if (!mm && error_.empty()) error_ = "the traffic scene part has no spawner";
    }
    ~BenchRoadPart() { PlayerManager::ClearInstance(); }

    const std::string& error() const { return error_; }

  private:
    std::string error_;
};

}  // namespace bench
