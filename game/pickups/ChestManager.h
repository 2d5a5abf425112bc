// The level's chest pools. So far only the call the road streamer makes exists, and it hands out
// nothing (there are no pools yet); the chests subsystem completes the class.
#pragma once

#include "engine/core/SceneObject.h"
#include "game/pickups/ChestType.h"
#include "game/util/SingletonBehaviour.h"

class ChestManager : public SingletonBehaviour<ChestManager> {
    KV_COMPONENT(ChestManager)
  public:
    // A free chest object of that kind, or null when its pool is empty.
    kv::SceneObject* GetFree(ChestType type);
};
