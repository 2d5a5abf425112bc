// The plane boss. For now it only overflies the car from behind and leaves after its life time;
// the plane-boss work completes it (approach routines, sway, chest drops).
#pragma once

#include "engine/core/Component.h"

class PlaneMovement : public kv::Component {
    KV_COMPONENT(PlaneMovement)
  public:
    float lifeTime = 35;

    void Start() override;
    void Update() override;
};
