/*
 * Compares world z each frame: scenery 600 units ahead lands at 950, and without a player car it
 * stays put.
 */
#include "game/world/MoveWithPlayer.h"

#include "engine/core/SceneObject.h"
#include "game/player/PlayerManager.h"

void MoveWithPlayer::Update() {
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    if (!car) return;
    kv::Transform& t = transform();
    if (t.position().z < car->transform().position().z + 700)
        t.Translate(kv::Vec3(0, 0, 350), kv::Space::World);
}
