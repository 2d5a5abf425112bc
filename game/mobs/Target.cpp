/*
 * Advances a sweep clock and an estimated car position each frame, then places the marker from
 * those two alone. OnEnable seeds the estimate from the car, and Update corrects it only while
 * Missile::loadedTime is set. The prediction methods use the same formula with time moved forward,
 * so they match the marker's later place as long as the remembered speed holds.
 */
#include "game/mobs/Target.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/mobs/Missile.h"
#include "game/player/PlayerManager.h"

bool Target::CarState(kv::Vec3& position, float& velocityZ) {
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    if (!car) return false;
    position = car->transform().position();
    kv::Rigidbody* rb = car->GetComponent<kv::Rigidbody>();
    velocityZ = rb ? rb->velocity().z : 0.f;
    return true;
}

void Target::OnEnable() {
    _randomTime = 0;
    kv::Vec3 p{0};
    float vz = 0;
    if (CarState(p, vz)) {
        lerpedVelocityZ = vz;
        currentEstimatedPlayerPosition = p;
    }
}

void Target::Update() {
    const float dt = kv::Time::deltaTime();
    _randomTime += dt;
    kv::Vec3 car{0};
    float vz = 0;
    const bool haveCar = CarState(car, vz);
    if (haveCar && Missile::loadedTime) lerpedVelocityZ = kv::Lerp(lerpedVelocityZ, vz, dt * 5);
    currentEstimatedPlayerPosition.z += lerpedVelocityZ * dt;
    if (haveCar && Missile::loadedTime) {
        // A rate of 0.5 per second halves the gap to the car in about 1.4 s. The clamp keeps a
        // frame longer than 2 s from overshooting it.
        const float k = kv::Clamp01(dt * 0.5f);
        currentEstimatedPlayerPosition += (car - currentEstimatedPlayerPosition) * k;
    }
    transform().setPosition(TargetPosition(currentEstimatedPlayerPosition, _randomTime));
}

kv::Vec3 Target::TargetPosition(float, float, float z, float t) {
    // At t = 0 this gives x = 5 and z + 2.4.
    return {5 * std::cos(1.5f * t), 0.05f, z + 8 * (std::sin(t) + 0.3f) + std::sin(0.13f * t)};
}

kv::Vec3 Target::EstimatedPlayerPosition(float x, float y, float z, float time) const {
    return kv::Vec3(x, y, z) + kv::Vec3(0, 0, time * lerpedVelocityZ);
}

kv::Vec3 Target::EstimatedTargetPosition(float d) const {
    const kv::Vec3& e = currentEstimatedPlayerPosition;
    return TargetPosition(EstimatedPlayerPosition(e.x, e.y, e.z, d), _randomTime + d);
}
