// A chest on the road. So far only what the road streamer calls exists: the crane switch and the
// crane and drum set-ups, which place the chest at the node and show it. The chests subsystem
// completes the class (contacts, falling, admission check, pools).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/pickups/ChestType.h"

class ChestBehaviour : public kv::Component {
    KV_COMPONENT(ChestBehaviour)
  public:
    ChestType chestType = ChestType::gold;
    static bool crane;

    // Activates the chest at the placement's world position and rotation (not attached to it).
    void SetUpCrain(kv::Transform& parent);
    void SetUpDrum(kv::Transform& parent);
    // Activates the chest where it was placed, standing beside or on the road.
    void SetUpStacionary();
};
