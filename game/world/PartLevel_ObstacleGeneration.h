// An obstacle node of a road segment: asks the chest manager for a crane chest or a drum when
// its segment is laid, and keeps the chest it placed (so it places at most one while that
// chest lives).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/pickups/ChestType.h"

class PartLevel_ObstacleGeneration : public kv::Component {
    KV_COMPONENT(PartLevel_ObstacleGeneration)
  public:
    ChestType type = ChestType::damage_crane;
    kv::Handle<kv::SceneObject> thisChest;
    void SetUp();
};
