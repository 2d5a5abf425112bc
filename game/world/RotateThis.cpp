/*
 * Applies one physics step's turn from the left, so a tilted prop still spins about world up, and
 * swings it around a live center by the same angle.
 */
#include "game/world/RotateThis.h"

#include "engine/core/Time.h"

void RotateThis::FixedUpdate() {
    const float deg = speed * kv::Time::fixedDeltaTime();
    kv::Transform& t = transform();
    const kv::Quat turn = glm::angleAxis(glm::radians(deg), kv::kUp);
    if (kv::SceneObject* c = center.get()) {
        const kv::Vec3 pivot = c->transform().position();
        t.setPosition(pivot + turn * (t.position() - pivot));
    }
    t.setRotation(turn * t.rotation());
}
