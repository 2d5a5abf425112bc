// The thief truck of the career levels. Only the type exists so far; the thief-truck work
// completes it (escape lanes, nitro, sweeping chests, the escape request to the spawner).
#pragma once

#include "engine/core/Component.h"

class ThiefTruckMovement : public kv::Component {
    KV_COMPONENT(ThiefTruckMovement)
};
