/*
 * Tops the health packs up to the capacity ability's value and saves at once.
 */
#include "game/shop/FullHealthPackAdd.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "game/profile/GameSettings.h"
#include "game/profile/Keys.h"

void FullHealthPackAdd::Grant() {
    int cap = GameSettings::abilities()[GameSettings::HealthCapacityAbility].currentVal();
    // With a capacity of 3, a player holding 1 ends with 3 and one holding 5 keeps 5.
    GameSettings::health(std::max(GameSettings::health(), cap));
    Keys::Save();
    GameSettings::Save();
}

void FullHealthPackAdd::addFullHealthPack() {
    Grant();
    if (kv::Transform* p = gameObject().transform().parent()) p->gameObject().SetActive(false);
}
