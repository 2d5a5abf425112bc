// The car's shield bubble in a run. So far only the flag that chests and missiles read exists;
// the power-ups subsystem completes it.
#pragma once

#include "engine/core/Component.h"

class ShieldInLevel : public kv::Component {
  public:
    bool shieldOn = false;
};
