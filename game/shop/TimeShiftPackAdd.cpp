/*
 * Sets the time-shift count to one rather than adding, so a repeated grant does not stack, and
 * hides the offer's parent when there is one.
 */
#include "game/shop/TimeShiftPackAdd.h"

#include "engine/core/SceneObject.h"
#include "game/profile/GameSettings.h"

void TimeShiftPackAdd::Grant() {
    GameSettings::time_shift(1);
    GameSettings::Save();
}

void TimeShiftPackAdd::addTimeShiftPack() {
    Grant();
    if (kv::Transform* p = gameObject().transform().parent()) p->gameObject().SetActive(false);
}
