// Spins a wheel mesh by the distance its object travelled along z since the last frame.
#pragma once

#include "engine/core/Component.h"

class RotateWheels : public kv::Component {
    KV_COMPONENT(RotateWheels)
  public:
    void Start() override;
    void Update() override;

  private:
    float _wheelRadius = 0, _d1 = 0, _d2 = 0, _velocity = 0;
    float lastZ_ = 0;
};
