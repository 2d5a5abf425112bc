// A ray-cast suspension spring per wheel: pushes the car up at the wheel's axis point when the
// road is within reach, places the wheel object on the road and spins it with the car's speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace kv {
class Rigidbody;
}
class Parametrs;

class WheelPhysics : public kv::Component {
    KV_COMPONENT(WheelPhysics)
  public:
    float maxSuspensionDistance = 0.1f;  // kept for content; the spring does not use it
    float springStrength = 10;
    float damping = 0;
    float maxForce = 2;
    float wheelRadius = 0.29f;

    // The suspension's state, readable for tests and effects.
    bool grounded() const { return grounded_; }
    float lastForce() const { return lastForce_; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    kv::Vec3 localAxis_{0};
    kv::Vec3 worldAxis_{0};
    kv::Handle<kv::Rigidbody> rb_;
    kv::Handle<Parametrs> parametrs_;
    bool isMainMenu_ = false;
    bool grounded_ = false;
    float _d1 = 0, _d2 = 0, suspensionVelocity_ = 0, lastForce_ = 0;
    bool started_ = false;
};
