#include "game/mobs/ExplotionManager.h"

void ExplotionManager::MissileExplotionInitiation(const kv::Vec3& position) {
    (void)position;
}
