#include "game/mobs/ChopperBehavior.h"

#include "game/mobs/BossLifetime.h"

void ChopperBehavior::Awake() {
    SetInstance(this);
}

void ChopperBehavior::Start() {
    Invoke("EndLife", lifeTime, [this] { BossLifetime::EndLife(*this); });
}

void ChopperBehavior::Update() {
    BossLifetime::Follow(*this, kv::Vec3(0, 9, 28), 1.5f);
}
