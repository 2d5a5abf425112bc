// The helicopter boss. The spawner drops its copy behind the car; at its start it swaps the
// steering buttons, switches the camera to its view, makes its aim marker and three missiles and
// moves 200 m ahead of the car, 13 m up. It then alternates two flight routines: the chase
// (closing in until it is within `startFireDistance`) and the firing run (drifting ahead on the
// speed it had, firing a missile every 0.75 to 2 s, until the car is `startChasingAt` away).
// After 30 s it drops back behind the car, lets the wind die and the buttons swap back, flies
// off ahead and sideways, and at 37 s removes itself: one air boss defeated. Nothing hurts it.
//
// While the car is wrecked it stands still and holds its fire; its end-of-life timeline goes on.
// The flight rules are tuned at 60 frames a second and scaled by the frame step, so the chopper
// flies the same path at any frame rate.
#pragma once

#include <vector>

#include "engine/alloc/PoolAllocator.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/util/SingletonBehaviour.h"

class Missile;

class ChopperBehavior : public SingletonBehaviour<ChopperBehavior> {
    KV_COMPONENT(ChopperBehavior)
  public:
    ChopperBehavior() = default;
    ChopperBehavior(const ChopperBehavior& o);

    // Template settings.
    float startingLocation = 200;
    float startFireDistance = 100;
    float startChasingAt = 130;
    float speedOfHighScaling = 1;
    kv::Handle<kv::SceneObject> missile;
    kv::Handle<kv::SceneObject> targetPrefab;
    kv::Handle<kv::SceneObject> rotor;
    kv::Handle<kv::SceneObject> backRotor;

    // Run state.
    bool chasingMode = true;
    bool standardMode = false;
    bool changingFlyingMode = true;
    bool playerIsKilled = false;
    float energy = 0;  // metres per 1/60 s the firing run drifts along z
    float randomXOfset = 0;
    bool changeXOfset = true;
    kv::Vec3 calculatingPosition{0};
    kv::Quat targetedRotation{1, 0, 0, 0};
    float WantedHigh = 0;
    kv::Handle<kv::SceneObject> target;
    // Missiles ready to fire, oldest first (a queue of three that never reallocates).
    kv::PoolVector<kv::Handle<Missile>> disactiveMissiles;  // made with each chopper: pooled
    kv::Handle<Missile> missileHandler;

    static ChopperBehavior* instance() { return SingletonBehaviour<ChopperBehavior>::instance(); }

    // Launches the next queued missile from the chopper (nothing while the car is wrecked or
    // when all three are out).
    void Fire();
    // A missile whose smoke has cleared goes back into the queue.
    void MissileReportBack(Missile* m);
    // The fight is over: counts the defeat and removes the chopper and its queued missiles.
    void DestroyMe();
    // Makes the aim marker and the three missiles (put away) unless they are made already: Start
    // does it, or the spawner for a chopper it keeps ready while the level loads.
    void PrepareKit();

    // The rotation the chopper leans into while chasing, and while drifting in its firing run.
    kv::Quat ChaseAim() const;
    kv::Quat MovingTilt() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    enum class Flight { None, Chase, Standard };
    // The chase and the firing run.
    void ChasePlayer();
    void ChaseStep();
    void StandardStuff();
    void StandardStep();
    kv::Routine FlightSteps();
    kv::Routine EndLife();
    Flight flight_ = Flight::None;
    float chaseProgress_ = 0;
    float rememberedZ_ = 0;
    float fireTimer_ = 0;
    float CarZ() const;
    kv::Vec3 CarPosition() const;
    bool buttonsSwapped_ = false;
    bool destroyed_ = false;
    bool kitMade_ = false;
};

// Lerp that, applied once per frame with `t`, moves as far per second as it would once per
// 1/60 s frame: the chopper's rules were tuned at that rate.
float PerFrameLerpFactor(float t, float dt);
