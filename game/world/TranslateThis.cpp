/*
 * Derives the position from the clock on every frame instead of adding up steps, so no error
 * builds up; Start has to record the origin before that.
 */
#include "game/world/TranslateThis.h"

#include <cmath>

#include "engine/core/Time.h"

namespace {
kv::Vec3 ToParent(const kv::Transform& t, const kv::Vec3& world) {
    const kv::Transform* p = t.parent();
    return p ? p->InverseTransformPoint(world) : world;
}
}  // namespace

void TranslateThis::Start() {
    _originalPosition = transform().localPosition();
}

kv::Vec3 TranslateThis::PositionAt(double t) const {
    kv::SceneObject* tgt = target.get();
    if (!tgt) return _originalPosition;
    const kv::Vec3 end = ToParent(transform(), tgt->transform().position());
    const kv::Vec3 d = end - _originalPosition;
    const float dist = glm::length(d);
    // Written as negations so that a NaN also ends here, before the divisions.
    if (!(dist > 1e-5f) || !(speed > 0)) return _originalPosition;
    const double period = double(dist) / double(speed);
    // With 22 units at speed 3 the period is 7.33 s: t = 10 leaves 2.67 s, or 8 units along. fmod
    // keeps the sign of a negative time, hence the correction.
    double along = std::fmod(t + double(timeOffset), period);
    if (along < 0) along += period;
    return _originalPosition + (d / dist) * float(double(speed) * along);
}

void TranslateThis::Update() {
    transform().setLocalPosition(PositionAt(kv::Time::timeAsDouble()));
}
