// What every self-driving boss does until its own behaviour is complete: it hovers at an offset
// from the player's car and, after `lifeTime` seconds, leaves: it is destroyed and the spawner's
// `TheBossHasJustDied` runs 1.666 s later, so the spawner may bring out the next boss.
#pragma once

#include "engine/math/Math.h"

namespace kv {
class Component;
}

namespace BossLifetime {
// Eases the boss's object toward the car's position + offset (no-op without a car).
void Follow(kv::Component& boss, const kv::Vec3& offset, float rate);
// Destroys the boss and tells the spawner 1.666 s later.
void EndLife(kv::Component& boss);
}  // namespace BossLifetime
