// The gas-fill window shown when the tank runs dry: it carries the wait countdown (a free refill
// when it runs out). The shop subsystem completes it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/modes/TimeCount.h"

class FillTankMenu : public kv::Component {
    KV_COMPONENT(FillTankMenu)
  public:
    kv::Handle<TimeCount> timeCount;
};
