/*
 * Steers a vehicle along its lane, and measures its speed and distance against the player's car.
 * MoveStep carries the sideways and roll speeds from one physics step to the next in member
 * fields, which ResetMotion clears.
 */
#include "game/mobs/LaneVehicle.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/player/PlayerManager.h"

namespace {
kv::SceneObject* Car() {
    PlayerManager* pm = PlayerManager::instance();
    return pm ? pm->player.get() : nullptr;
}
}  // namespace

kv::Rigidbody* LaneVehicle::body() const {
    return rb_.get();
}

void LaneVehicle::Awake() {
    rb_ = GetComponent<kv::Rigidbody>();
}

bool LaneVehicle::RegulationOn() {
    return kv::Time::timeScale() > 0.5f;
}

// At 30 m/s against a car doing 20 the ratio is 1.5; without a car the divisor is 0.1, so it
// becomes 300.
float LaneVehicle::SpeedRatio() const {
    kv::Rigidbody* rb = body();
    const float own = rb ? rb->velocity().z : 0.f;
    if (own == 0) return 0;
    kv::SceneObject* car = Car();
    kv::Rigidbody* crb = car ? car->GetComponent<kv::Rigidbody>() : nullptr;
    const float theirs = crb ? std::fabs(crb->velocity().z) : 0.f;
    return std::fabs(own) / std::max(theirs, 0.1f);
}

float LaneVehicle::DistanceToPlayer() const {
    kv::SceneObject* car = Car();
    return car ? car->transform().position().z - transform().position().z : 0.f;
}

void LaneVehicle::ResetMotion() {
    currentStrafeVelocity = previousStrafeVelocity = strafeVelocityChange = 0;
    smoothedStrafeVelocityChange = smoothedStrafeVelocityChangeVelocity = 0;
}

void LaneVehicle::MoveStep(float targetX, float lateralSmoothTime, float rollTarget, float rollSmoothTime) {
    const float dt = kv::Time::fixedDeltaTime();
    kv::Transform& t = transform();
    kv::Vec3 p = t.position();
    // SmoothDamp also updates currentStrafeVelocity, which the yaw and the strafe change below
    // read, so this comes first.
    p.x = kv::SmoothDamp(p.x, targetX, currentStrafeVelocity, lateralSmoothTime, 5.5f, dt);
    p.z += _velocity * speedMultipler * dt;
    const float d = previousStrafeVelocity - currentStrafeVelocity;
    // The sign of the sideways speed change, with a dead band of 0.1: going from 1.0 to 1.3 gives
    // 1, from 1.0 to 1.05 gives 0.
    strafeVelocityChange = d < -0.1f ? 1.f : (d > 0.1f ? -1.f : 0.f);
    previousStrafeVelocity = currentStrafeVelocity;

    const kv::Quat r = t.rotation();
    const kv::Vec3 e = kv::EulerFromQuat(r);
    const kv::Quat level = kv::QuatFromEuler({0, e.y, e.z});
    // Only the pitch of this blend is used below. A 0.02 s step goes 4% of the way to level; the
    // cap stops a long step from overshooting.
    const kv::Quat r2 = glm::slerp(r, level, std::min(2 * dt, 1.f));
    smoothedStrafeVelocityChange =
        kv::SmoothDamp(smoothedStrafeVelocityChange, rollTarget, smoothedStrafeVelocityChangeVelocity,
                       rollSmoothTime, std::numeric_limits<float>::infinity(), kv::Time::deltaTime());
    const kv::Quat rot =
        kv::QuatFromEuler({kv::EulerFromQuat(r2).x, currentStrafeVelocity * yRotationFactor / 3.f,
                           smoothedStrafeVelocityChange * zRotationFactor});
    // Without an enabled kinematic body the transform is set directly.
    if (kv::Rigidbody* rb = body(); rb && rb->isKinematic && rb->enabled()) {
        rb->MovePosition(p);
        rb->MoveRotation(rot);
    } else {
        t.SetPositionAndRotation(p, rot);
    }
}
