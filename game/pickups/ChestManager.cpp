#include "game/pickups/ChestManager.h"

kv::SceneObject* ChestManager::GetFree(ChestType) {
    return nullptr;
}
