/*
 * Free functions that fetch the player manager anew on each call and keep no state or pointer here
 * between calls. Most only read, but the two Take functions also reset what they read, so each
 * signal reaches just the first caller that asks.
 */
#include "game/ui/InLevelRunState.h"

#include <glm/glm.hpp>

#include "engine/physics/Physics.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"

namespace InLevelRunState {

int Score() {
    return PlayerManager::Score::value();
}

float Nitro() {
    PlayerManager* p = PlayerManager::instance();
    return p ? p->Nitro.getNitro() : 0.f;
}

float Damage() {
    PlayerManager* p = PlayerManager::instance();
    return p ? p->damage() : 0.f;
}

bool Killed() {
    PlayerManager* p = PlayerManager::instance();
    return p && p->killed();
}

// The flag is static, so it is read and cleared even with no player manager present.
bool TakeCollected() {
    bool c = PlayerManager::Score::collected;
    PlayerManager::Score::collected = false;
    return c;
}

float ForwardVelocity() {
    PlayerManager* p = PlayerManager::instance();
    kv::SceneObject* car = p ? p->player.get() : nullptr;
    if (!car) return 0;
    kv::Rigidbody* rb = car->GetComponent<kv::Rigidbody>();
    if (!rb) return 0;
    // Projecting velocity onto the facing direction drops sideways sliding and makes reversing
    // negative: 10 units per second straight back gives -10.
    return glm::dot(rb->velocity(), car->transform().forward());
}

float DrivingSpeed() {
    PlayerManager* p = PlayerManager::instance();
    CarMovement* m = p ? p->carMovement() : nullptr;
    return m ? m->speed : 0.f;
}

bool Save() {
    PlayerManager* p = PlayerManager::instance();
    // A run already marked saved is left alone.
    if (!p || p->saved()) return false;
    p->Save();
    return true;
}

}  // namespace InLevelRunState

float InLevelRunState::SpeedShake() {
    PlayerManager* pm = PlayerManager::instance();
    return pm ? pm->hudSpeedShake : 0.f;
}

float InLevelRunState::TakeDamageShake() {
    PlayerManager* pm = PlayerManager::instance();
    if (!pm) return 0;
    const float k = pm->hudDamageShake;
    pm->hudDamageShake = 0;
    return k;
}

int InLevelRunState::SecondsToWaitForGas() {
    PlayerManager* pm = PlayerManager::instance();
    return pm ? pm->AmountOfTimeToWaitForGas() : 0;
}
