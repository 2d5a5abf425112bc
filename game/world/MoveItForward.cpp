/*
 * Sets the position directly: at speed 50 a 0.02 s step covers 1 unit.
 */
#include "game/world/MoveItForward.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void MoveItForward::FixedUpdate() {
    kv::Transform& t = transform();
    t.setPosition(t.position() + t.forward() * (_velocity * kv::Time::fixedDeltaTime()));
}
