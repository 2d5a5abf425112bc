// The gold-run truck the car must catch three times. Only its speed and end flag exist so far;
// the gold-run work completes it (lane changes, catch phases).
#pragma once

#include "engine/core/Component.h"

class GoldRunTruck : public kv::Component {
    KV_COMPONENT(GoldRunTruck)
  public:
    float _velocity = 0;
    bool freezeVelocity = false;
    bool isEnd = false;

    float velocity() const { return _velocity; }
    void setVelocity(float v) {
        if (!freezeVelocity) _velocity = v;
    }
};
