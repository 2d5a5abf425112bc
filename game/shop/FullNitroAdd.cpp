/*
 * Sets nitro to the capacity ability's value, then saves.
 */
#include "game/shop/FullNitroAdd.h"

#include "engine/core/SceneObject.h"
#include "game/profile/GameSettings.h"

void FullNitroAdd::Grant() {
    // This assigns rather than adds, so the amount held before does not matter.
    GameSettings::nitro(GameSettings::abilities()[GameSettings::NitroCapacityAbility].currentVal());
    GameSettings::Save();
}

void FullNitroAdd::addFullNitro() {
    Grant();
    if (kv::Transform* p = gameObject().transform().parent()) p->gameObject().SetActive(false);
}
