// The car's shield bubble in a run. Only the type exists so far; the power-ups subsystem
// completes it.
#pragma once

#include "engine/core/Component.h"

class ShieldInLevel : public kv::Component {
  public:
    bool shieldOn = false;  // the bubble is up: damage chests and missile blasts do nothing
};
