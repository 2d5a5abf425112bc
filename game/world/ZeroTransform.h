// Resets a child object's local placement at creation: to zero (keeping its rotation unless
// leaveRotationWhenZeroTransform is off), or to the stored placement (and scale with `scale`).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class ZeroTransform : public kv::Component {
    KV_COMPONENT(ZeroTransform)
  public:
    bool transformZero = true;
    bool leaveRotationWhenZeroTransform = true;
    kv::Vec3 localPosition{0, 0, 0};
    kv::Quat localRotation{1, 0, 0, 0};
    kv::Vec3 localScale{1, 1, 1};
    bool scale = false;
    void Awake() override;
};
