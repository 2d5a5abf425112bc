// Keeps far scenery ahead of the player's car: whenever it is less than 700 units ahead it leaps
// 350 units forward (once per frame, so a far-behind object catches up over a few frames).
#pragma once

#include "engine/core/Component.h"

class MoveWithPlayer : public kv::Component {
    KV_COMPONENT(MoveWithPlayer)
  public:
    void Update() override;
};
