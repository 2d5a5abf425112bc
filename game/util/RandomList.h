// Keeps one randomly chosen child (moved to the parent's origin) and hides the others.
#pragma once

#include "engine/core/Component.h"

class RandomList : public kv::Component {
    KV_COMPONENT(RandomList)
  public:
    void Start() override;
};
