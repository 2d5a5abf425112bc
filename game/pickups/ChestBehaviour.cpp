#include "game/pickups/ChestBehaviour.h"

#include "engine/core/SceneObject.h"

bool ChestBehaviour::crane = false;

void ChestBehaviour::SetUpCrain(kv::Transform& parent) {
    gameObject().SetActive(true);
    transform().SetParent(nullptr);
    transform().SetPositionAndRotation(parent.position(), parent.rotation());
}

void ChestBehaviour::SetUpDrum(kv::Transform& parent) {
    SetUpCrain(parent);
}

void ChestBehaviour::SetUpStacionary() {
    gameObject().SetActive(true);
}
