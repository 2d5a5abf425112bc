// Wiggles its object about y in short bursts separated by rests.
#pragma once

#include "engine/core/Component.h"

class ShakeMe : public kv::Component {
    KV_COMPONENT(ShakeMe)
  public:
    void Update() override;
};
