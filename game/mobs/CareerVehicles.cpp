// The scripted vehicles of the career missions: the thief truck, Tatiana and the gold-run truck.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/mobs/GoldRunTruck.h"
#include "game/mobs/MobManager.h"
#include "game/mobs/TatianaMovement.h"
#include "game/mobs/ThiefTruckMovement.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"

namespace {
int Layer(const char* name) {
    return kv::Layers::NameToLayer(name);
}

// Gives 0 when there is no manager, car or rigid body, so callers then treat the car as standing
// still.
float CarVelocityZ() {
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    kv::Rigidbody* rb = car ? car->GetComponent<kv::Rigidbody>() : nullptr;
    return rb ? rb->velocity().z : 0.f;
}

// Sweeps a chest the vehicle drove into off the road.
void Sweep(kv::SceneObject& o) {
    // Looked up once, on the first call, so the layer names must be set up before the first
    // contact.
    static const int powerUp = Layer("PowerUp");
    if (o.layer != powerUp) return;
    // The collider that was hit may sit on a child of the chest, hence the search up through the
    // parents.
    ChestBehaviour* cb = o.GetComponentInParent<ChestBehaviour>();
    if (cb) cb->DischargeChest();
}

// Whether a trigger report asks the vehicle to get out of the way: the car, or for Tatiana also
// the rear of anything.
bool WantsDodge(kv::Collider& other, bool rearsToo) {
    static const int powerUp = Layer("PowerUp"), car = Layer("Car");
    const kv::SceneObject& o = other.gameObject();
    // Tested first, so a sensor or power-up never causes a dodge, even one that would match the
    // rules below. Two vehicles' overlapping sensors thus leave each other alone.
    if (o.CompareTag("Sensor") || o.layer == powerUp) return false;
    return o.layer == car || (rearsToo && o.CompareTag("tyl"));
}

void BossGone() {
    if (MobManager* mm = MobManager::instance()) mm->TheBossHasJustDied();
}
}  // namespace

// ---- thief truck ----

void ThiefTruckMovement::Awake() {
    LaneVehicle::Awake();
}

void ThiefTruckMovement::ChangeTrack(int direction) {
    // changeDelay is true when a lane change is allowed. OnTriggerStay keeps asking while the car
    // is in the sensor, and this gate limits that to one lane per half second.
    if (!changeDelay) return;
    changeDelay = false;
    StartCoroutine("DelayChangeTrack", DelayChangeTrack(direction));
}

kv::Routine ThiefTruckMovement::DelayChangeTrack(int direction) {
    // The direction is reduced to its sign and the lane held in 0 to 3, so a request past the edge
    // keeps the lane but still costs the wait.
    currentTrack = std::clamp(currentTrack + (direction > 0 ? 1 : (direction < 0 ? -1 : 0)), 0, 3);
    co_await kv::WaitForSeconds(0.5f);
    changeDelay = true;
}

void ThiefTruckMovement::Dodge(kv::Collider& other) {
    // Moves one lane down, or up from lane 0. Under steady pressure from lane 2 it goes 1, 0, 1,
    // 0.
    if (WantsDodge(other, false)) ChangeTrack(currentTrack == 0 ? 1 : -1);
}

void ThiefTruckMovement::OnTriggerEnter(kv::Collider& other) {
    Sweep(other.gameObject());
    Dodge(other);
}

void ThiefTruckMovement::OnTriggerStay(kv::Collider& other) {
    Dodge(other);
}

void ThiefTruckMovement::OnCollisionEnter(const kv::Collision& c) {
    if (c.gameObject) Sweep(*c.gameObject);
}

// Nudges the speed multiplier so that d settles at -15, where a is 0. With d = -25, a is -10: a
// ratio of 0.95 is lowered and 0.85 raised, holding it near 0.9. With d = 0, a is 15 and the ratio
// is pushed toward 1.3. Between the outer and inner bands nothing changes.
void ThiefTruckMovement::Update() {
    if (!RegulationOn()) return;
    const float d = DistanceToPlayer();
    const float r = SpeedRatio();
    const float a = d + 15;
    if (a < -4) {
        if (r > 0.9f && d < 10) speedMultipler -= 0.01f;
        if (r < 0.9f) speedMultipler += 0.01f;
    } else if (a > 4) {
        if (r < 1.3f && d > -5) speedMultipler += 0.01f;
        if (r > 1.3f) speedMultipler -= 0.01f;
    } else if (a > -0.3f && a < 0.3f) {
        if (r < 1 && d + 15 < 0) speedMultipler += 0.01f;
        if (r > 1 && d + 15 > 0) speedMultipler -= 0.01f;
        if (!followNitro) {
            // Latched before anything else, so the level is finished and the escape started once,
            // however long the truck stays in the band.
            followNitro = true;
            if (PlayerManager* pm = PlayerManager::instance()) pm->FinishCareerLevel(8);
            StartCoroutine("EscapeAccelerationCorutine", EscapeAccelerationCorutine());
        }
    }
}

// The flame and the first boost come at 5 s, further boosts at 6 and 7 s, and removal at 8 s. Each
// boost is skipped if regulation is off at that moment, but the removal still happens.
kv::Routine ThiefTruckMovement::EscapeAccelerationCorutine() {
    co_await kv::WaitForSeconds(5);
    if (kv::SceneObject* n = nitroObject.get()) n->SetActive(true);
    if (RegulationOn()) speedMultipler += 1;
    if (MobManager* mm = MobManager::instance()) {
        mm->_isGenerationFinish = true;
        mm->targetGenerationMode = GenerationMode::Nothing;
    }
    co_await kv::WaitForSeconds(1);
    if (RegulationOn()) speedMultipler += 1;
    co_await kv::WaitForSeconds(1);
    if (RegulationOn()) speedMultipler += 1;
    co_await kv::WaitForSeconds(1);
    // Destroying the truck leads to OnDestroy, which reports the boss gone, so no separate call is
    // needed here.
    engine().Destroy(&gameObject());
}

void ThiefTruckMovement::FixedUpdate() {
    if (followNitro) {
        MobManager* mm = MobManager::instance();
        // Once the escape is set, the truck ignores its lane and weaves between x = -4.5 and 4.5;
        // without a manager it heads for the centre.
        const float x = 4.5f * std::sin(mm ? mm->sinTime : 0.f);
        MoveStep(x, 0.5f, 4 * strafeVelocityChange, 0.5f);
    } else {
        // strafeSpeed is a divisor and must not be zero: a value of 2 gives 0.5 here and 0.25 for
        // the last argument.
        MoveStep(CarMovement::TrackToX(currentTrack), 1.f / strafeSpeed, strafeVelocityChange,
                 0.5f / strafeSpeed);
    }
}

void ThiefTruckMovement::OnDestroy() {
    // Gone from the road: the spawner may bring out the next boss.
    BossGone();
}

// ---- Tatiana ----

void TatianaMovement::Awake() {
    LaneVehicle::Awake();
    // Her timeline starts as soon as she appears, unlike the truck's, which waits until it has
    // reached its distance.
    StartCoroutine("EscapeAccelerationCorutine", EscapeAccelerationCorutine());
    // Matches the car's speed after the base set-up, so she doesn't begin with a large speed
    // difference to work off.
    setVelocity(CarVelocityZ());
}

void TatianaMovement::ChangeTrack(int direction) {
    if (!changeDelay) return;
    changeDelay = false;
    StartCoroutine("DelayChangeTrack", DelayChangeTrack(direction));
}

kv::Routine TatianaMovement::DelayChangeTrack(int direction) {
    currentTrack = std::clamp(currentTrack + (direction > 0 ? 1 : (direction < 0 ? -1 : 0)), 0, 3);
    co_await kv::WaitForSeconds(0.5f);
    changeDelay = true;
}

void TatianaMovement::Dodge(kv::Collider& other) {
    // Passing true makes her also avoid objects tagged "tyl", which the thief truck ignores.
    if (WantsDodge(other, true)) ChangeTrack(currentTrack == 0 ? 1 : -1);
}

void TatianaMovement::OnTriggerEnter(kv::Collider& other) {
    Dodge(other);
}

void TatianaMovement::OnTriggerStay(kv::Collider& other) {
    Dodge(other);
}

// Steers d toward -2 in smaller steps than the truck's. Once a is within 0.3 of zero it cancels
// the speed difference instead: at 32 against the car's 30, the multiplier drops by 0.02.
void TatianaMovement::Update() {
    if (test || !RegulationOn()) return;
    const float d = DistanceToPlayer();
    const float r = SpeedRatio();
    const float a = d + 2;
    if (a < -0.7f) {
        if (r > 0.9f && d < 5) speedMultipler -= 0.005f;
    } else if (a > 0.7f) {
        if (r < 1.1f && d > -5) speedMultipler += 0.005f;
    } else if (a > -0.3f && a < 0.3f) {
        kv::Rigidbody* rb = body();
        const float own = rb ? rb->velocity().z : 0.f;
        speedMultipler -= 0.01f * (own - CarVelocityZ());
    }
}

kv::Routine TatianaMovement::EscapeAccelerationCorutine() {
    co_await kv::WaitForSeconds(8);
    // Stops Update's regulation first; otherwise it would work against the boosts that follow at
    // 8, 8.5 and 9 s. Removal comes at 13 s.
    test = true;
    if (RegulationOn()) speedMultipler += 1;
    co_await kv::WaitForSeconds(0.5f);
    if (RegulationOn()) speedMultipler += 1;
    co_await kv::WaitForSeconds(0.5f);
    if (RegulationOn()) speedMultipler += 1;
    co_await kv::WaitForSeconds(4);
    engine().Destroy(&gameObject());
}

void TatianaMovement::FixedUpdate() {
    MoveStep(CarMovement::TrackToX(currentTrack), 1.f / strafeSpeed, strafeVelocityChange,
             0.5f / strafeSpeed);
}

void TatianaMovement::OnDestroy() {
    BossGone();
}

// ---- gold-run truck ----

void GoldRunTruck::Awake() {
    rb_ = GetComponent<kv::Rigidbody>();
}

void GoldRunTruck::Start() {
    // Its first lane choice is due at once.
    lastTrackChange = kv::Time::deltaTime();
}

void GoldRunTruck::Update() {
    // At half speed or slower, pause included, the truck neither picks lanes nor drifts;
    // FixedUpdate applies the same test to its forward motion.
    if (!(kv::Time::timeScale() > 0.5f)) return;
    const float now = kv::Time::time();
    // isEnd stops new lane choices, but the truck still eases toward the last one. A draw may also
    // repeat the current lane.
    if (!isEnd && now > lastTrackChange + interval) {
        currentTrack = kv::Random::Range(0, 4);
        lastTrackChange = now;
    }
    kv::Vec3 p = transform().position();
    // A slow drift: a 0.02 s frame closes 0.4% of the gap, so 3 m off it moves 12 mm.
    p.x = kv::Lerp(p.x, CarMovement::TrackToX(currentTrack) + 0.4f, kv::Time::deltaTime() * 0.2f);
    transform().setPosition(p);
}

void GoldRunTruck::FixedUpdate() {
    if (!(kv::Time::timeScale() > 0.5f)) return;
    // Starts from the current position, so the sideways drift made in Update is kept.
    const kv::Vec3 p =
        transform().position() + transform().forward() * (_velocity * kv::Time::fixedDeltaTime());
    kv::Rigidbody* rb = rb_.get();
    // An active kinematic body is moved through physics; without one the transform is set
    // directly.
    if (rb && rb->isKinematic && rb->enabled())
        rb->MovePosition(p);
    else
        transform().setPosition(p);
}
