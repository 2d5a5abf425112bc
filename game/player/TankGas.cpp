/*
 * Each update re-reads the free-gas flag and switches two optional objects oppositely.
 */
#include "game/player/TankGas.h"

#include "game/profile/GameSettings.h"

void TankGas::OnUpdate() {
    free = GameSettings::freeGas();
    if (kv::SceneObject* f = Free.get()) f->SetActive(free);
    if (kv::SceneObject* c = ForCash.get()) c->SetActive(!free);
}
