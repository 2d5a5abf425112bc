// Drives a traffic vehicle along its own facing at a set speed, one step per physics step.
// The spawner writes `velocity` every frame; once `freezeVelocity` is set those writes are
// ignored, so a vehicle keeps the speed it had when a mode change froze it.
#pragma once

#include "engine/core/Component.h"

class MoveItForward : public kv::Component {
    KV_COMPONENT(MoveItForward)
  public:
    float _velocity = 50;  // units per second along the object's forward axis
    bool freezeVelocity = false;

    float velocity() const { return _velocity; }
    void setVelocity(float v) {
        if (!freezeVelocity) _velocity = v;
    }

    void FixedUpdate() override;
};
