/*
 * Multiplies a fast sine by a clamped slow one, which zeroes it between bursts and keeps the swing
 * within 7.5 degrees.
 */
#include "game/camera/ShakeMe.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void ShakeMe::Update() {
    const float t = kv::Time::time();
    const float deg = 15 * std::sin(12 * 3.14f * t) * kv::Clamp01(std::sin(3.14f * t) - 0.5f);
    transform().setLocalRotation(kv::AngleAxis(deg, kv::kUp));
}
