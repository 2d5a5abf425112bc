// Keeps its object alive across scene loads. When another live object of the same name already
// carries it, this one is removed at the end of the frame; objects of other names are kept side
// by side.
#pragma once

#include "engine/core/Component.h"

class DontDestroiIt : public kv::Component {
    KV_COMPONENT(DontDestroiIt)
  public:
    void Awake() override;
};
