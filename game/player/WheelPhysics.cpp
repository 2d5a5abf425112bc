/*
 * Simulates one wheel's suspension with a downward ray. Start() fixes the spring's anchor relative
 * to the car, FixedUpdate() turns the measured ray length into a force on the rigidbody and a new
 * wheel position, and Update() adds the spin once per frame. Without a rigidbody above the wheel,
 * both updates do nothing.
 */
#include "game/player/WheelPhysics.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/mobs/CollisionLayers.h"
#include "game/modes/LevelsManager.h"
#include "game/player/Parametrs.h"

namespace {
// The suspension rays see the road and what stands on it, never the car itself, chests,
// sensors or interface colliders.
constexpr uint32_t WheelRayMask =
    kv::Physics::DefaultRaycastLayers &
    ~((1u << CollisionLayers::Car) | (1u << CollisionLayers::CarWidmo) | (1u << CollisionLayers::PowerUp) |
      (1u << CollisionLayers::Touch) | (1u << CollisionLayers::Sensor));
}  // namespace

void WheelPhysics::Start() {
    kv::Rigidbody* rb = GetComponentInParent<kv::Rigidbody>();
    rb_ = rb;
    parametrs_ = rb ? rb->GetComponent<Parametrs>() : nullptr;
    isMainMenu_ = LevelsManager::IsInMainMenu();
    localAxis_ = transform().localPosition() + kv::Vec3(0, wheelRadius, 0);
    started_ = true;
}

void WheelPhysics::FixedUpdate() {
    kv::Rigidbody* rb = rb_.get();
    if (!rb || !started_) return;
    const float dt = kv::Time::fixedDeltaTime();
    kv::Transform& car = rb->transform();
    const kv::Vec3 up = car.up();
    worldAxis_ = car.TransformPoint(localAxis_);
    _d1 = glm::distance(worldAxis_, transform().position() + kv::kUp * wheelRadius);
    // The gap _d1 grows as the spring is compressed, so the rate is positive while it extends, and
    // damping then lessens the push.
    suspensionVelocity_ = dt > 0 ? (_d2 - _d1) / dt : 0;
    _d2 = _d1;

    kv::RaycastHit hit;
    grounded_ = kv::Physics::Raycast(worldAxis_, -up, hit, 4 * wheelRadius, WheelRayMask, false);
    if (!grounded_) {
        lastForce_ = 0;
        return;
    }
    // At h = 2 * wheelRadius the spring is slack. With radius 0.29, strength 10 and no damping, h
    // = 0.29 asks for 2.9, which maxForce cuts to 2.
    const float h = std::min(hit.distance, 2 * wheelRadius);
    kv::Vec3 f = up * ((2 * wheelRadius - h) * springStrength - damping * suspensionVelocity_);
    f = kv::ClampMagnitude(f, maxForce);
    lastForce_ = glm::length(f);
    rb->AddForceAtPosition(f, worldAxis_, kv::ForceMode::Acceleration);
    transform().setPosition(worldAxis_ + up * (wheelRadius - h));
}

void WheelPhysics::Update() {
    kv::Rigidbody* rb = rb_.get();
    if (!rb) return;
    float v = isMainMenu_ ? (parametrs_ ? parametrs_->mainMenuVelocity : 0) : glm::length(rb->velocity());
    float degrees = v * kv::Time::deltaTime() * wheelRadius * 2 * 3.14159265f * 60;
    if (degrees != 0) transform().Rotate(kv::kRight, degrees, kv::Space::Self);
}
