// The motion shared by the vehicles that drive themselves in a lane: the police cars, the thief
// truck and Tatiana. A kinematic body is moved every physics step: x eases toward the x of its lane
// (critically damped, at most 5.5 m/s sideways), z advances by `velocity` x `speedMultipler`, the
// pitch eases back to level, the yaw follows the sideways speed and the roll the change of it.
//
// The body is moved with MovePosition, so its velocity reads back as the step's motion: the speed
// regulation compares it with the car's (`SpeedRatio`).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/util/LiveList.h"

namespace kv {
class Rigidbody;
}

class LaneVehicle : public kv::Component, public LiveList<LaneVehicle> {
  public:
    int currentTrack = 2;
    float _velocity = 50;
    float speedMultipler = 1;
    float strafeSpeed = 8.5f;
    float yRotationFactor = 2.75f;
    float zRotationFactor = 3.5f;
    bool freezeVelocity = false;
    float currentStrafeVelocity = 0;
    float previousStrafeVelocity = 0;
    float strafeVelocityChange = 0;
    float smoothedStrafeVelocityChange = 0;
    float smoothedStrafeVelocityChangeVelocity = 0;

    float velocity() const { return _velocity; }
    void setVelocity(float v) {
        if (!freezeVelocity) _velocity = v;
    }
    // |own z velocity / the car's z velocity|; 0 while this one stands. A standing car counts as
    // creeping at 0.1 m/s, so the ratio stays finite.
    float SpeedRatio() const;
    // The car's z minus this vehicle's (positive while this one is behind); 0 without a car.
    float DistanceToPlayer() const;
    // Speed regulation runs only while the game is not in slow motion.
    static bool RegulationOn();

    kv::Rigidbody* body() const;
    void Awake() override;

  protected:
    LaneVehicle() = default;
    LaneVehicle(const LaneVehicle& o)
        : kv::Component(o),
          LiveList<LaneVehicle>(o),
          currentTrack(o.currentTrack),
          _velocity(o._velocity),
          speedMultipler(o.speedMultipler),
          strafeSpeed(o.strafeSpeed),
          yRotationFactor(o.yRotationFactor),
          zRotationFactor(o.zRotationFactor) {}

    // One physics step toward lateral x `targetX` with smoothing time `lateralSmoothTime`; the roll
    // eases toward `rollTarget` with smoothing time `rollSmoothTime`.
    void MoveStep(float targetX, float lateralSmoothTime, float rollTarget, float rollSmoothTime);
    void ResetMotion();

    kv::Handle<kv::Rigidbody> rb_;
};
