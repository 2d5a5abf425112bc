/*
 * Adds a turn about the object's own y axis each frame, scaled by frame time so the speed does not
 * depend on the frame rate; at 14 degrees per second a full turn takes about 26 s.
 */
#include "game/ui/Turntable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

void Turntable::Update() {
    transform().setLocalRotation(transform().localRotation() *
                                 kv::QuatFromEuler({0, degreesPerSecond * kv::Time::deltaTime(), 0}));
}
