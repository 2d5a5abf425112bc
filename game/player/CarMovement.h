// The player's lane driving model. The car is a rigid body that physics moves: two anchors, one
// ahead of and one behind the centre of mass, are pulled sideways toward the x of their target
// lanes with spring-and-damper accelerations; a drive accelerates the car toward the target speed;
// an upright torque and a downforce keep it on its wheels. A lane change moves the front target
// first and the rear one a moment later, so the car yaws into the new lane and straightens.
// Turbo multiplies the target speed while it burns the run's nitro.
//
// Lanes (tracks) 0..3 lie at x = -3.75, -1.25, 1.25, 3.75; lanes -1 and 4 (x = -6.25, 6.25) are
// the road edges, still accepted as targets. Nothing here allocates per physics step.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace kv {
class Rigidbody;
}
class Parametrs;

class CarMovement : public kv::Component {
    KV_COMPONENT(CarMovement)
  public:
    // A decaying push (chests, missiles): `force` is the impulse per physics step at full
    // strength, fading linearly over `forceTime` seconds.
    struct EF {
        float forceTime = 0;
        float currentTime = 0;
        kv::Vec3 force{0};
    };

    CarMovement() = default;
    CarMovement(const CarMovement& o);

    // Template settings.
    float massCenterOffset = 1;
    float verticalMassCenterOffset = 0;
    float frontSpringFactor = 1;
    float rearSpringFactor = 0.9f;
    float speed = 15;  // target forward speed, written every frame by the player manager
    float frontDamping = 1;
    float rearDamping = 0.9f;
    float turboDuration = 0.5f;
    float turboBurning = 2;
    float turboStrength = 2.25f;
    std::array<float, 3> turboValues{0.5f, 2, 2.25f};
    float frontSmooth = 100;
    float rearSmooth = 90;
    float flightStabilization = 1;

    // Gains derived every frame from `speed`.
    float _frontSensitivity = 0, _rearSensitivity = 0, _frontDamping = 0, _rearDamping = 0, factor = 0;

    int _track1 = 2;  // front anchor's target lane
    int _track2 = 2;  // rear anchor's target lane
    kv::Vec3 _prevAnchor1Pos{0}, _prevAnchor2Pos{0};
    bool death = false;
    float _turbo = 1;
    float _lastTurbo = 0;
    float _turboCooldown = 0;
    float pushBlockTime = 0;
    bool _steerBlock = false;
    EF extraforce;
    bool turboLocked = false;

    // Lane geometry shared by the whole game.
    static float TrackToX(int i);
    static int XToTrack(float x);

    int track() const { return _track1; }
    // Starts a lane change toward lane n (refused while steering is blocked or outside -1..4).
    void setTrack(int n);
    void SetBothTracksSimultaneously(int n);
    int currentTrack() const;

    void StartTurbo();
    void EndTurbo();
    void BlockSteeringFor(float time);
    bool steerBlock() const { return _steerBlock; }
    void setSteerBlock(bool b) { _steerBlock = b; }
    void setDeath() { death = true; }
    void setLive() { death = false; }
    float turbo() const { return _turbo; }
    float currentSpeed() const { return speed * _turbo; }
    float getScoreMultiply() const { return speed; }
    float getTurboBonusMultiply() const { return _turbo - 1; }
    // The forward-drive acceleration (zero once wrecked).
    kv::Vec3 pushForce() const;
    void ResetTurboSettings();

    kv::Rigidbody* body() const;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void UpdateGains();
    void ApplySpringForces(kv::Rigidbody& rb, float dt);
    kv::Routine LaneChange(int n);
    kv::Routine SteerBlockFor(float time);
    kv::Routine Turbo();
    void SetNitroFlame(bool on);
    static void KickFov(float units);

    kv::Handle<kv::Rigidbody> rb_;
    kv::Handle<Parametrs> parametrs_;
    bool blockRoutineRunning_ = false;
};
