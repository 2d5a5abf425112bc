/*
 * Carries a chest from placement to discharge. The set-ups reset and activate it and, except for
 * SetUpStacionaryBase, finish in Active, which may discharge it at once. Afterwards Update drives
 * or drops it and recycles it behind the car, while both contact callbacks lead into Touch, which
 * applies the effect of its kind. DischargeChest is the common way out, and paid_ and touchedAt_
 * keep one contact from counting twice.
 */
#include "game/pickups/ChestBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/modes/LevelsManager.h"
#include "game/pickups/ChestManager.h"
#include "game/player/CarCollisions.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"
#include "game/player/ShieldInLevel.h"
#include "game/profile/GameSettings.h"
#include "game/ui/Allerts.h"
#include "game/world/WorldManager.h"

bool ChestBehaviour::crane = false;

namespace {
constexpr float kBehindLimit = 45;

PlayerManager* Player() {
    return PlayerManager::instance();
}

// Null without a manager or a car; callers must check.
kv::SceneObject* Car() {
    PlayerManager* pm = Player();
    return pm ? pm->player.get() : nullptr;
}

Allerts* CarAlerts() {
    PlayerManager* pm = Player();
    kv::SceneObject* o = pm ? pm->allerter.get() : nullptr;
    return o ? o->GetComponentInChildren<Allerts>(true) : nullptr;
}

float CarForwardVelocity() {
    kv::SceneObject* car = Car();
    kv::Rigidbody* rb = car ? car->GetComponent<kv::Rigidbody>() : nullptr;
    return rb ? rb->velocity().z : 0.f;
}
}  // namespace

kv::Rigidbody* ChestBehaviour::body() const {
    return rb_.get();
}

void ChestBehaviour::Awake() {
    rb_ = GetComponent<kv::Rigidbody>();
}

bool ChestBehaviour::IsCar(const kv::SceneObject& o) {
    // The layer name is resolved on the first call and kept for the rest of the process.
    static const int car = kv::Layers::NameToLayer("Car");
    return o.layer == car;
}

bool ChestBehaviour::ShieldOn() {
    return ShieldInLevel::PlayerShielded();
}

// ---- set-ups ----

void ChestBehaviour::SetUpStacionaryBase() {
    paid_ = false;
    // Frozen before activation, so the body cannot start moving when the object comes alive. The
    // velocities are cleared afterwards because a reused chest may still carry motion from its
    // last placement.
    if (kv::Rigidbody* rb = body()) rb->setConstraints(kv::RigidbodyConstraints::FreezeAll);
    gameObject().SetActive(true);
    if (kv::Rigidbody* rb = body()) {
        rb->setVelocity(kv::Vec3(0));
        rb->setAngularVelocity(kv::Vec3(0));
        rb->WakeUp();
    }
}

void ChestBehaviour::SetUpStacionary() {
    SetUpStacionaryBase();
    // The admission check is the only difference from the base set-up, so calling the base
    // directly places a chest that cannot be rejected.
    Active();
}

void ChestBehaviour::SetUpDynamic() {
    paid_ = false;
    if (kv::Rigidbody* rb = body()) {
        rb->setConstraints(kv::RigidbodyConstraints::None);
        rb->setUseGravity(true);
    }
    gameObject().SetActive(true);
    // Without a parent, the chest's motion comes from its own body alone.
    transform().SetParent(nullptr, true);
    if (kv::Rigidbody* rb = body()) {
        rb->setVelocity(kv::Vec3(0));
        rb->setAngularVelocity(kv::Vec3(0));
        rb->WakeUp();
    }
    Active();
}

void ChestBehaviour::SetUpCrain(kv::Transform& parent) {
    paid_ = false;
    gameObject().SetActive(true);
    // A reused chest would otherwise count as already fallen and Update would never drop it.
    detached = false;
    _cranechestWillFall = false;
    if (kv::Rigidbody* rb = body()) {
        rb->setUseGravity(false);
        rb->setConstraints(kv::RigidbodyConstraints::FreezeAll);
        rb->setVelocity(kv::Vec3(0));
        rb->setAngularVelocity(kv::Vec3(0));
    }
    // Hung at the node's pose, but not carried along with the node.
    transform().SetParent(nullptr, true);
    transform().SetPositionAndRotation(parent.position(), parent.rotation());
    Active();
}

void ChestBehaviour::SetUpDrum(kv::Transform& parent) {
    // The same hanging set-up; the drum's differences come from chestType in Active, Update and
    // DetachChest.
    SetUpCrain(parent);
}

void ChestBehaviour::Active() {
    paid_ = false;
    // A copy taken at placement: switching `crane` off later does not stop a chest already
    // admitted from falling.
    _cranechestWillFall = crane;
    bool reject = false;
    switch (chestType) {
        case ChestType::damage: {
            const int endless = LevelsManager::currentEndlessLevelId();
            // The second draw happens only if the first did not reject. With up to 5 total games
            // the rejection chance is 0.5 + 0.5 * 0.2 = 0.6, later 0.5. Endless ids other than 0
            // and 2 always admit.
            if (endless == 0)
                reject = kv::Random::value() < 0.5f ||
                         (GameSettings::totalGames() <= 5 && kv::Random::value() < 0.2f);
            else if (endless == 2)
                reject = kv::Random::value() < 0.3f;
            break;
        }
        case ChestType::drum:
        case ChestType::damage_crane:
            // With cranes on, about one in five is admitted; with cranes off, none.
            reject = !crane || kv::Random::value() < 0.8f;
            break;
        case ChestType::health:
            // Never admitted while the player holds a health pack; otherwise about 60% stay.
            reject = GameSettings::health() >= 1 || kv::Random::value() < 0.4f;
            break;
        default:
            break;
    }
    // The set-ups must activate the object before calling Active, because DischargeChest ignores
    // an inactive one and the rejection would be lost.
    if (reject) DischargeChest();
}

void ChestBehaviour::DischargeChest() {
    if (!gameObject().activeInHierarchy()) return;
    // A DetachChest still waiting must not release the chest after it has gone back to the pool.
    StopAllCoroutines();
    // A chest outside the manager's lists has no pool to return to.
    if (!listOwner) {
        engine().Destroy(&gameObject());
        return;
    }
    if (ChestManager* cm = ChestManager::instance())
        cm->Discharge(&gameObject());
    else
        gameObject().SetActive(false);
}

// ---- contact ----

void ChestBehaviour::OnTriggerEnter(kv::Collider& other) {
    if (IsCar(other.gameObject())) Touch();
}

void ChestBehaviour::OnCollisionEnter(const kv::Collision& c) {
    // Comes before the car test, so an air chest shakes the camera on hitting anything, not just
    // the car.
    if (chestType == ChestType::damage_air)
        if (GameplayCameraManager* cam = GameplayCameraManager::instance()) cam->Shake(0.0135f, 5, 0.6f);
    if (c.gameObject && IsCar(*c.gameObject)) Touch();
}

bool ChestBehaviour::Touch() {
    // A trigger entry and a collision in the same step are one touch.
    if (paid_ || !gameObject().activeInHierarchy()) return false;
    // Exact comparison works because reports within one physics step read the same fixedTime. It
    // matters most for the crane chest, which never sets paid_.
    if (touchedAt_ == kv::Time::fixedTime()) return false;
    PlayerManager* pm = Player();
    if (!pm) return false;
    switch (chestType) {
        case ChestType::health: {
            if (pm->damage() > 0.001f) {
                Parametrs* p = pm->parametrs();
                const float resistance = p && p->damageResistance > 0 ? float(p->damageResistance) : 1.f;
                pm->setDamage(-1.05f / resistance);
            }
            // The pack is added whether or not the car was damaged.
            GameSettings::health(GameSettings::health() + 1);
            break;
        }
        case ChestType::boost:
            if (Allerts* a = CarAlerts()) a->nitroAllert();
            pm->Nitro.addNitro(1);
            break;
        case ChestType::gold:
            if (Allerts* a = CarAlerts()) a->goldAllert();
            PlayerManager::Score::AddChestScore(1);
            break;
        case ChestType::damage:
            // Returns before touchedAt_ and paid_ are set, so a chest met under the shield stays
            // in place and can still hurt once the shield is gone.
            if (ShieldOn()) return false;
            Damage(1.33f, false);
            break;
        case ChestType::damage_air:
            if (ShieldOn()) return false;
            Damage(2.f, true);
            break;
        case ChestType::damage_crane:
            if (ShieldOn()) return false;
            Damage(1.f, true);
            break;
        case ChestType::MB:
            Mystery();
            break;
        // No effect of its own here, but it is still counted as collected and discharged, unlike
        // the drum, which leaves Touch uncounted.
        case ChestType::explosive:
            break;
        case ChestType::drum:
            return false;
    }
    touchedAt_ = kv::Time::fixedTime();
    if (ChestManager* cm = ChestManager::instance()) cm->collected[size_t(chestType)] += 1;
    // The crane chest stays in the world and may be hit again on a later touch.
    if (chestType == ChestType::damage_crane) return true;
    paid_ = true;
    DischargeChest();
    return true;
}

// `factor` scales the car's own chestDamage: 0.1 with factor 1.33 adds 0.133. Relies on Touch
// having checked that the manager exists. Without a CarCollisions the push and the alert still
// happen, but no damage is added.
void ChestBehaviour::Damage(float factor, bool strong) {
    PlayerManager* pm = Player();
    SidePush(strong);
    if (Allerts* a = CarAlerts()) a->damageAllert();
    float chestDamage = 0;
    if (CarCollisions* cc = pm->carCollisions()) chestDamage = cc->chestDamage;
    pm->setDamage(pm->damage() + chestDamage * factor);
}

void ChestBehaviour::SidePush(bool strong) {
    PlayerManager* pm = Player();
    CarMovement* cm = pm ? pm->carMovement() : nullptr;
    kv::SceneObject* car = Car();
    if (!cm || !car) return;
    // Pushes the car away from the chest: chest at x = -2 and car at 0 gives +1, to the right.
    // Equal positions push left.
    const float s = transform().position().x < car->transform().position().x ? 1.f : -1.f;
    Parametrs* p = pm->parametrs();
    const float handling = p ? float(p->handling) : 0.f;
    // Better handling shortens the push: a strong one lasts 3.5 at handling 0 and 2 at handling
    // 10.
    const float t = (strong ? 2.f : 1.5f) + (1 - handling / 10.f) * 1.5f;
    cm->extraforce.force = kv::kRight * (s * (strong ? 9.f : 4.f));
    cm->extraforce.forceTime = t;
    cm->extraforce.currentTime = t;
}

void ChestBehaviour::Mystery() {
    kv::Rng& r = WorldManager::rand();
    const int r1 = r.Next();
    // About one draw in a thousand grants `phantom`; the rest are split by whether a second draw
    // is odd. That second draw is taken only here, so the branch also decides how far the shared
    // generator advances.
    if (r1 % 1000 != 0) {
        const int r2 = r.Next();
        if (r2 % 2 == 1) {
            GameSettings::likeASir() = 1;
            GameSettings::likeASirON() = 1;
        } else {
            GameSettings::tooth() = 1;
            GameSettings::toothON() = 1;
        }
    } else {
        GameSettings::phantom() = 1;
    }
    // Saved once, after whichever branch set its flags. An item already held is set to 1 again, so
    // a repeat adds nothing.
    GameSettings::saveMyster();
}

// ---- every frame ----

void ChestBehaviour::Update() {
    kv::SceneObject* car = Car();
    if (!car) return;
    const float carZ = car->transform().position().z;
    const float z = transform().position().z;

    // These kinds return before the lane code, so they are never driven along the road.
    if (chestType == ChestType::drum || chestType == ChestType::damage_crane) {
        if (_cranechestWillFall && !detached) {
            const float speed = Player() ? Player()->Speed : 0.f;
            // A drum is released on its first update. A crane chest waits for the car: at Speed 40
            // it starts once it is less than 50 units ahead.
            if (chestType == ChestType::drum || z < carZ + speed * 1.25f) StartFalling();
        }
        // Left behind, fallen or not: back to the pool so the cranes never run out.
        if (z < carZ - kBehindLimit) DischargeChest();
        return;
    }

    if (z < carZ - kBehindLimit) {
        DischargeChest();
        return;
    }
    kv::Rigidbody* rb = body();
    if (!rb || lane == -1) return;
    ChestManager* cm = ChestManager::instance();
    const float north = cm ? cm->northVelocityMultipler : 0.5f;
    const float slow = cm ? cm->slowLaneMultipler : 0.7f;
    const float speed = Player() ? Player()->Speed : 0.f;
    const float own = rb->velocity().z;
    float f;
    // The push shrinks as the chest nears its target speed. In lane 3, with Speed 40, own speed 10
    // and the fallback multipliers, it is 30 * 0.7 * 0.5 = 10.5, then 8.4 after the default
    // coefficient 0.8. In lanes other than 2 and 3 the target is 250 minus the car's velocity, so
    // 210 for a car at 40.
    if (lane == 3)
        f = (speed - own) * slow * north;
    else if (lane == 2)
        f = (speed - own) * north;
    else
        f = 250 - CarForwardVelocity() - own;
    rb->AddForce(kv::kForward * (f * speedCoefficient), kv::ForceMode::Acceleration);
}

void ChestBehaviour::StartFalling() {
    // Set before the routine starts, so later updates do not start a second one while it is still
    // waiting.
    detached = true;
    if (gameObject().activeInHierarchy()) StartCoroutine("DetachChest", DetachChest());
}

kv::Routine ChestBehaviour::DetachChest() {
    const float start = kv::Time::time();
    kv::Vec3 axis(kv::Random::Range(-1.f, 1.f), kv::Random::Range(-1.f, 1.f), kv::Random::Range(-1.f, 1.f));
    // A near-zero random vector has no usable direction to normalize, so the up axis stands in.
    axis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : kv::kUp;
    const float delay = chestType == ChestType::drum ? 0.f : 0.5f;
    while (true) {
        ChestManager* cm = ChestManager::instance();
        // Both conditions must hold: the delay is over and trafficCount is zero. Traffic can
        // therefore hold the chest up for longer; without a manager only the delay counts.
        if (kv::Time::time() - start >= delay && (!cm || cm->trafficCount == 0)) break;
        co_await kv::WaitForFixedUpdate();
    }
    if (kv::Rigidbody* rb = body()) {
        // Lifted before the push below, since a fully frozen body would not respond to it.
        rb->setConstraints(kv::RigidbodyConstraints::None);
        rb->setUseGravity(true);
        rb->WakeUp();
        if (chestType == ChestType::drum) {
            // Toward x = 0: a drum at x = 3 is pushed left, one at -3 right.
            const float dir = transform().position().x > 0 ? -1.f : 1.f;
            rb->AddForce(kv::kRight * (500.f * dir), kv::ForceMode::Acceleration);
        }
    }
    if (chestType == ChestType::damage_crane) {
        // Measured from the routine's start, not from the release: freed at 0.5 s it tumbles for
        // 1.3 s, and freed after 1.8 s it gets no spin at all.
        while (kv::Time::time() - start < 1.8f) {
            if (kv::Rigidbody* rb = body()) rb->AddTorque(axis * 1.25f, kv::ForceMode::Acceleration);
            co_await kv::WaitForFixedUpdate();
        }
    }
}
