/*
 * Turns a physics contact on the player's car into damage, a lane knock, a backward push, sparks
 * or a camera shake. Start loads the damage amounts, and OnCollisionEnter then judges a contact in
 * two passes: first by the vehicle as a whole if it is a police car, then by the tag of the
 * collider that was touched. Both passes share the three last-hit times, so a police hit that took
 * effect also stops the second pass from counting the same kind again. The effects go out through
 * PlayerManager, CarMovement and the camera and particle managers.
 */
#include "game/player/CarCollisions.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/camera/ParticleManager.h"
#include "game/modes/LevelsManager.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"
#include "game/profile/ResourcesManager.h"

namespace {
const kv::Vec3 kBack{0, 0, -1};
}

void CarCollisions::Start() {
    SideTruckHitDamage = ResourcesManager::TruckSideDMG * 0.1f;
    RearTruckHitDamage = ResourcesManager::TruckRearDMG * 0.1f;
    if (GetComponent<Parametrs>() && !LevelsManager::IsInMainMenu()) SetupChestDamage();
}

// The player manager's parameters win over the car's own component. With a resistance of 2 the car
// takes half the configured chest damage.
void CarCollisions::SetupChestDamage() {
    PlayerManager* pm = PlayerManager::instance();
    Parametrs* p = pm ? pm->parametrs() : nullptr;
    if (!p) p = GetComponent<Parametrs>();
    float resistance = p ? float(p->damageResistance) : 1.f;
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(resistance > 0)) {
        // A resistance of 0 would make chest damage infinite, or NaN with a zero chest value.
        kv::Log::Warning("CarCollisions", "car '" + gameObject().name + "' has damage resistance " +
                                              std::to_string(resistance) + "; using 1");
        resistance = 1;
    }
    chestDamage = ResourcesManager::DamageChestDMG() * (1.f / resistance);
}

bool CarCollisions::IsPlayersCar() const {
    PlayerManager* pm = PlayerManager::instance();
    return pm && pm->player.get() == &gameObject();
}

void CarCollisions::Sparks(const kv::Collision& c, bool firstOnly) const {
    ParticleManager* pm = ParticleManager::instance();
    if (!pm) return;
    for (const kv::ContactPoint& p : c.contacts) {
        pm->CarHitSparkle(p.point, p.normal);
        if (firstOnly) break;
    }
}

void CarCollisions::OnCollisionEnter(const kv::Collision& c) {
    // A wreck left on the road must not hurt the car that replaced it.
    if (!IsPlayersCar()) return;
    // Not checked for null, because IsPlayersCar has just returned true and it does so only with a
    // live manager.
    PlayerManager* pm = PlayerManager::instance();
    CarMovement* cm = pm->carMovement();
    if (!cm) return;
    const float now = kv::Time::time();
    const float T = _minTime;
    const float myX = transform().position().x;

    // A collider with a rigidbody is represented by the body's object, so the police tag is looked
    // for on the vehicle and not on the part that was touched.
    kv::SceneObject* other = c.rigidbody ? &c.rigidbody->gameObject() : c.gameObject;
    if (other && other->CompareTag("PoliceCar")) {
        // With no contact points the normal is zero, which fails the sideways test and makes this
        // a rear hit.
        const kv::Vec3 n = c.contacts.empty() ? kv::Vec3(0) : c.contacts[0].normal;
        if (n.x <= -0.8f || n.x >= 0.8f) {
            if (now > _lastSideCollision + T && now > _lastFrontCollision + T) {
                // The lane is set before steering is blocked, because LaneChange gives up while
                // the block is on. The step is taken from the front target lane, not from where
                // the car is now.
                cm->setTrack(myX > other->transform().position().x ? cm->track() + 1 : cm->track() - 1);
                cm->BlockSteeringFor(T);
                pm->setDamage(pm->damage() + SideTruckHitDamage);
                _lastSideCollision = now;
                ++sideHits;
            }
        } else if (now > _lastRearCollision + T) {
            RearHit(now);
        }
        Sparks(c, false);
    }

    if (!c.collider) return;
    const kv::SceneObject& hitPart = c.collider->gameObject();
    if (hitPart.CompareTag("przod")) {
        if (now > _lastFrontCollision + T) {
            pm->setDamage(pm->damage() + 666);
            // The push is applied below and to one side of the centre of mass, so the wreck
            // pitches and spins as it is thrown back.
            if (kv::Rigidbody* rb = cm->body())
                rb->AddForceAtPosition(kBack * (pm->Speed * 3.33f),
                                       rb->worldCenterOfMass() + kv::Vec3(0, -1.5f, 0) + kv::Vec3(1, 0, 0),
                                       kv::ForceMode::Impulse);
            _lastFrontCollision = now;
            ++frontHits;
        }
    } else if (hitPart.CompareTag("bok")) {
        if (now > _lastSideCollision + T && now > _lastFrontCollision + T) {
            // The lane of the vehicle (its body's origin), or of the barrier itself.
            const float ox = (other ? other : c.gameObject)->transform().position().x;
            // This is the lane formula of CarMovement::XToTrack. A vehicle at x = 1.3 gives 5.05 /
            // 2.5 = 2.02, so lane 2, and a car to its right is sent to lane 3.
            const int L = int((ox + 3.75f) / 2.5f);
            cm->setTrack(myX > ox ? L + 1 : L - 1);
            cm->BlockSteeringFor(T);
            // Lanes 0 to 3 hold traffic. Anything further out, such as a barrier at x = 6.3 (lane
            // 4), shakes the camera and costs no damage.
            if (L >= 0 && L <= 3) {
                pm->setDamage(pm->damage() + SideTruckHitDamage);
            } else if (GameplayCameraManager* cam = GameplayCameraManager::instance()) {
                cam->Shake(0.05f, 2, 0.925f);
            }
            _lastSideCollision = now;
            ++sideHits;
        }
        Sparks(c, false);
    } else if (hitPart.CompareTag("tyl")) {
        if (now > _lastRearCollision + T) RearHit(now);
        Sparks(c, false);
    } else if (hitPart.CompareTag("Chest")) {
        Sparks(c, true);
    }
}

// Expects the manager and the car movement to exist; OnCollisionEnter has checked both. Turbo is
// read at the top because EndTurbo resets it to 1 at the bottom.
void CarCollisions::RearHit(float now) {
    PlayerManager* pm = PlayerManager::instance();
    CarMovement* cm = pm->carMovement();
    const bool turbo = cm->turbo() > 1;
    pm->setDamage(pm->damage() + RearTruckHitDamage * (turbo ? 4.f : 1.f));
    // Tests the damage after this hit was added: a car that has reached 1 gets neither the stall
    // nor the push.
    if (pm->damage() < 1) {
        cm->pushBlockTime = 0.25f;
        if (kv::Rigidbody* rb = cm->body()) {
            // At Speed 20 in lane 2 without turbo the impulse is 0.2 * 20 * 2 = 8; with turbo in
            // another lane it is 0.2 * 20 * 3.5 * 1.25 = 17.5.
            const float k = 0.2f * pm->Speed * (turbo ? 3.5f : 2.f) * (cm->track() == 2 ? 1.f : 1.25f);
            rb->AddForceAtPosition(kBack * k, rb->worldCenterOfMass() + kv::Vec3(0, -0.5f, 0),
                                   kv::ForceMode::Impulse);
        }
    }
    cm->EndTurbo();
    _lastRearCollision = now;
    ++rearHits;
}
