#include "game/mobs/PlaneMovement.h"

#include "game/mobs/BossLifetime.h"

void PlaneMovement::Start() {
    Invoke("EndLife", lifeTime, [this] { BossLifetime::EndLife(*this); });
}

void PlaneMovement::Update() {
    BossLifetime::Follow(*this, kv::Vec3(0, 14, 45), 0.6f);
}
