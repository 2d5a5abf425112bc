// Draws its object late (render queue 4001) through its own material instance.
#pragma once

#include "engine/core/Component.h"

class Priority : public kv::Component {
    KV_COMPONENT(Priority)
  public:
    void Start() override;
};
