#include "game/world/PartLevel_ObstacleGeneration.h"

#include "game/pickups/ChestBehaviour.h"
#include "game/pickups/ChestManager.h"

void PartLevel_ObstacleGeneration::SetUp() {
    if (type != ChestType::damage_crane && type != ChestType::drum) return;
    // A node keeps the chest it placed; it asks again only once that chest is gone.
    if (thisChest) return;
    ChestManager* chests = ChestManager::instance();
    if (!chests) return;
    kv::SceneObject* chest = chests->GetFree(type);
    thisChest = chest;
    if (!chest) return;
    ChestBehaviour* cb = chest->GetComponent<ChestBehaviour>();
    if (!cb) return;
    if (type == ChestType::damage_crane)
        cb->SetUpCrain(transform());
    else
        cb->SetUpDrum(transform());
}
