// Turns its object slowly about the vertical axis (the car's turntable in the garage).
#pragma once

#include "engine/core/Component.h"

class Turntable : public kv::Component {
    KV_COMPONENT(Turntable)
  public:
    float degreesPerSecond = 14;
    void Update() override;
};
