// Places chests on a traffic vehicle. So far only the gold-only switch that scenarios and the
// gold run set exists; the chests subsystem completes the class.
#pragma once

#include "engine/core/Component.h"

class GenerateChests : public kv::Component {
    KV_COMPONENT(GenerateChests)
  public:
    // While set, generated chests are gold only.
    static bool generateOnlyGold;
};
