/*
 * Drives a police car around the player. Each frame Update turns sensor contacts and the current
 * state into a lane, currentTrack, and a speed factor, speedMultipler; FixedUpdate steers towards
 * that lane through the base class's MoveStep. Attacks are lane changes towards a player held by a
 * side sensor. Two latches pace all this: fOBool blocks a new lane change until the last one's
 * wait is over, and doAttack blocks a new attack until SecondAttack or OnEnable sets it again.
 */
#include "game/mobs/PoliceMovement.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/player/Sensor.h"

// The sensors learn their car from it (see Awake), so the sensor needs no police header.
PoliceMovement* Sensor::police() const {
    return _police.get();
}

namespace {
CarMovement* PlayerCar() {
    PlayerManager* pm = PlayerManager::instance();
    return pm ? pm->carMovement() : nullptr;
}
bool Holds(const kv::Handle<Sensor>& s) {
    const Sensor* p = s.get();
    return p && p->isSmth;
}
bool HoldsPlayer(const kv::Handle<Sensor>& s) {
    const Sensor* p = s.get();
    return p && p->isPlayer;
}
}  // namespace

void PoliceMovement::Awake() {
    LaneVehicle::Awake();
    // Saved so that OnEnable can return a reused car to its template's behaviour.
    templateState_ = pState;
    templateAggression_ = Aggression;
    for (Sensor* s : gameObject().GetComponentsInChildren<Sensor>(true)) s->_police = this;
}

void PoliceMovement::OnEnable() {
    doAttack = true;
    // A pooled patrol car must not keep the brakes, state or half-done lane change of its last use.
    speedMultipler = 1;
    // Code that wants another state or aggression must set it after the car is enabled, as the
    // pursuit spawner does.
    pState = templateState_;
    Aggression = templateAggression_;
    fOBool = true;
    pursuitTurnCount = 0;
    ResetMotion();
}

// No car counts as dead, which halts both decisions and motion.
bool PoliceMovement::PlayerDead() {
    CarMovement* cm = PlayerCar();
    return !cm || cm->death;
}

void PoliceMovement::Update() {
    if (PlayerDead()) return;
    if (Holds(sensorMain)) {
        ChangeTrack(kv::Random::Range(0, 2) == 1 ? 1 : -1);
        // Applied every frame, so it compounds: ten blocked frames leave about 82% of the factor.
        // Behind the player the car does not brake.
        if (!HoldsPlayer(sensorMain)) speedMultipler *= 0.98f;
    }
    // Comes after ChangeTrack, so it counts only frames in which the player is in front and no
    // lane change is under way, as when the chosen side is blocked.
    if (HoldsPlayer(sensorMain) && fOBool && pState == PoliceState::PURSUIT) ++pursuitTurnCount;
    switch (pState) {
        case PoliceState::NONE:
            break;
        case PoliceState::CHASE:
            ActionChase(0);
            break;
        case PoliceState::ALIGN:
            ActionAlign(0);
            break;
        case PoliceState::OVERTAKE:
            ActionOvertake();
            break;
        case PoliceState::BE_OVERTAKEN:
            ActionBeOvertaken();
            break;
        case PoliceState::PURSUIT:
            ActionPursuit();
            break;
    }
    Attack();
}

void PoliceMovement::ActionPursuit() {
    // After six such frames the car drops back for 2 seconds and then resumes the pursuit.
    if (pursuitTurnCount > 5) {
        SecondAggresiveAttack(PoliceState::PURSUIT);
        pursuitTurnCount = 0;
    }
    CarMovement* cm = PlayerCar();
    // The offset sets the following distance: about 2 m behind the player, or 15 m while the turbo
    // is locked.
    ActionChase(cm && cm->turboLocked ? -15.f : -2.f);
}

void PoliceMovement::Attack() {
    if (!doAttack || !(HoldsPlayer(sensorLeft) || HoldsPlayer(sensorRight))) return;
    switch (Aggression) {
        case LevelsOfAggression::PEACEFUL:
            doAttack = false;
            break;
        case LevelsOfAggression::EASY:
            ActionLazyAttack();
            break;
        case LevelsOfAggression::MEDIUM:
            SimpleAttack();
            break;
        case LevelsOfAggression::HARD:
            // SimpleAttack clears doAttack; the second routine falls back and sets it again after
            // 2 seconds, so a hard car strikes repeatedly.
            SimpleAttack();
            SecondAggresiveAttack(pState);
            break;
    }
}

// ---- speed actions ----

void PoliceMovement::ActionChase(float e) {
    // A positive distance is treated as the player being ahead. With e = -15, a distance of 20
    // gives 5 and the car speeds up, while 10 gives -5 and it slows down. Between 0.3 and 4 either
    // way the factor is left alone.
    const float a = DistanceToPlayer() + e;
    if (a < -4)
        ActionBeOvertaken();
    else if (a > 4)
        ActionOvertake();
    else if (a > -0.3f && a < 0.3f)
        ActionAlign(e);
}

void PoliceMovement::ActionOvertake() {
    if (!RegulationOn()) return;
    const float r = SpeedRatio(), d = DistanceToPlayer();
    // Gains 0.01 per call up to a ratio of 1.1, and stops gaining once 10 m past the player.
    if (r < 1.1f && d > -10) speedMultipler += 0.01f;
    if (r > 1.1f) speedMultipler -= 0.01f;
}

void PoliceMovement::ActionBeOvertaken() {
    if (!RegulationOn()) return;
    const float r = SpeedRatio(), d = DistanceToPlayer();
    // The mirror of overtaking: slows towards a ratio of 0.9 until the player is 10 m ahead.
    if (r > 0.9f && d < 10) speedMultipler -= 0.01f;
    if (r < 0.9f) speedMultipler += 0.01f;
}

void PoliceMovement::ActionAlign(float e) {
    if (!RegulationOn()) return;
    const float r = SpeedRatio(), d = DistanceToPlayer();
    if (r < 1 && d + e < 0) speedMultipler += 0.01f;
    if (r > 1 && d + e > 0) speedMultipler -= 0.01f;
}

// ---- lane changes and attacks ----

void PoliceMovement::ChangeTrack(int direction) {
    const kv::Handle<Sensor>& side = direction < 0 ? sensorLeft : sensorRight;
    // A side held by the player counts as clear, which is what lets a lane change ram the car.
    const bool clear = !Holds(side) || HoldsPlayer(side);
    if (!clear || !fOBool) return;
    fOBool = false;
    StartCoroutine("DelayChangeTrack", DelayChangeTrack(direction));
}

kv::Routine PoliceMovement::DelayChangeTrack(int direction) {
    // At an outer lane the clamp keeps the car where it is, yet the wait below still runs.
    currentTrack = std::clamp(currentTrack + (direction > 0 ? 1 : (direction < 0 ? -1 : 0)), 0, 3);
    switch (Aggression) {
        case LevelsOfAggression::PEACEFUL:
            co_await kv::WaitForSeconds(3);
            break;
        case LevelsOfAggression::EASY:
            co_await kv::WaitForSeconds(2.7f);
            break;
        case LevelsOfAggression::MEDIUM:
            co_await kv::WaitForSeconds(1.7f);
            break;
        case LevelsOfAggression::HARD:
            co_await kv::WaitForSeconds(0.5f);
            break;
    }
    if (Aggression == LevelsOfAggression::EASY) ActionLazyAttack();
    fOBool = true;
}

void PoliceMovement::ActionLazyAttack() {
    // A failed draw leaves doAttack set, so Attack draws again next frame while the player stays
    // alongside.
    if (!(kv::Random::value() < 0.5f)) return;
    SimpleAttack();
    pState = PoliceState::NONE;
}

void PoliceMovement::SimpleAttack() {
    if (HoldsPlayer(sensorLeft)) {
        ChangeTrack(-1);
        doAttack = false;
    }
    if (HoldsPlayer(sensorRight)) {
        ChangeTrack(1);
        doAttack = false;
    }
}

void PoliceMovement::SecondAggresiveAttack(PoliceState entryState) {
    StartCoroutine("SecondAggresiveAttack", SecondAttack(entryState));
}

// Falls back for 2 seconds, then rearms the attack. A chase resumes at MEDIUM and a pursuit
// resumes unchanged; from other states the car stays in BE_OVERTAKEN.
kv::Routine PoliceMovement::SecondAttack(PoliceState entryState) {
    pState = PoliceState::BE_OVERTAKEN;
    co_await kv::WaitForSeconds(2);
    if (entryState == PoliceState::CHASE) {
        pState = PoliceState::CHASE;
        Aggression = LevelsOfAggression::MEDIUM;
    } else if (entryState == PoliceState::PURSUIT) {
        pState = PoliceState::PURSUIT;
    }
    doAttack = true;
}

// ---- motion and contact ----

void PoliceMovement::FixedUpdate() {
    if (PlayerDead()) return;
    MoveStep(CarMovement::TrackToX(currentTrack) + 0.4f, 1.f / strafeSpeed, strafeVelocityChange,
             0.5f / strafeSpeed);
}

void PoliceMovement::OnCollisionEnter(const kv::Collision& c) {
    static const int car = kv::Layers::NameToLayer("Car");
    if (!c.gameObject || c.gameObject->layer != car || c.contacts.empty()) return;
    // Contacts whose normal points mostly along +z cost nothing. Others take 35% of the factor, so
    // two in a row leave about 42%.
    if (c.contacts[0].normal.z < 0.5f) speedMultipler *= 0.65f;
}

// Takes a handle because the car may vanish during the waits. The camera returns one second before
// removal, at 9 s for a time of 10, even if the car is already gone. Times below 1 still wait one
// second.
kv::Routine PoliceMovement::TurnOffPolice(kv::Handle<PoliceMovement> car, bool destroy, float time) {
    co_await kv::WaitForSeconds(std::max(time - 1, 0.f));
    if (GameplayCameraManager* cam = GameplayCameraManager::instance()) cam->SetNormalCamera();
    co_await kv::WaitForSeconds(1);
    PoliceMovement* p = car.get();
    if (!p) co_return;
    if (destroy)
        kv::Engine::Current().Destroy(&p->gameObject());
    else
        p->gameObject().SetActive(false);
}

kv::Routine PoliceMovement::TurnOffPolice(bool destroy, float time) {
    return TurnOffPolice(kv::Handle<PoliceMovement>(this), destroy, time);
}
