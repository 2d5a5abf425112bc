/*
 * Flies the plane by easing four numbers, height, station, pitch and sway, while FixedUpdate
 * builds the position and rotation from them. Start queues the approach and the climb, then
 * EndLife after 35 seconds; EndLife queues the departure and DestroyMe, which reports the defeat
 * to the settings and the spawner. The routines and the pose share only those fields, so a field
 * must have one routine writing it at a time. Update separately drops chests on its own clocks.
 */
#include "game/mobs/PlaneMovement.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/mobs/MobManager.h"
#include "game/modes/GamemodeManager.h"
#include "game/pickups/ChestManager.h"
#include "game/pickups/GenerateChests.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ResourcesManager.h"
#include "game/sound/GameSounds.h"
#include "game/world/WorldManager.h"

// Copies the flight values and drop settings only. Clocks, flags and the chest count keep their
// defaults, so a copy begins a fresh flight.
PlaneMovement::PlaneMovement(const PlaneMovement& o)
    : kv::Component(o),
      _y(o._y),
      _z(o._z),
      _pitch(o._pitch),
      _swaying(o._swaying),
      chestSpawner(o.chestSpawner),
      spawnDelay(o.spawnDelay),
      spawnIntervalMin(o.spawnIntervalMin),
      spawnIntervalMax(o.spawnIntervalMax) {}

void PlaneMovement::Start() {
    GameSounds::Play(SoundId::PlanePass);
    // Times are delay, then duration: pitch changes from 2 to 5 s, height from 2 to 6 s, and
    // station from 10 to 32.5 s, which is over before EndLife at 35.
    StartSmoothChange("SmoothChangePitch", &_pitch, 2.5f, 2, 3);
    StartCoroutine("EntryShake", EntryShake());
    StartCoroutine("StartSwaying", StartSwaying(10));
    StartSmoothChange("SmoothChangeY", &_y, 12.5f, 2, 4);
    StartSmoothChange("SmoothChangeZ", &_z, 100, 10, 22.5f);
    if (GameplayCameraManager* cam = GameplayCameraManager::instance()) cam->setPlaneCamera();
    // The delayed call holds a handle, so it does nothing if the plane is gone by then.
    kv::Handle<PlaneMovement> self(this);
    Invoke("EndLife", 35, [self] {
        if (PlaneMovement* p = self.get()) p->EndLife();
    });
    startTime_ = kv::Time::time();
    lastSpawn_ = startTime_;
    currentInterval_ = spawnIntervalMin;
}

// Eases the field from its value now to `to` over `time` seconds after `initialDelay`, along
// half a cosine. It ends on the step its phase completes, with the field set to `to` exactly,
// so it never runs on to fight a later change of the same field.
kv::Routine PlaneMovement::SmoothChange(float* field, float to, float initialDelay, float time) {
    // Read before the wait, so a change made to the field during the delay is not taken into
    // account.
    const float from = *field;
    if (initialDelay > 0) co_await kv::WaitForSeconds(initialDelay);
    // Phase per physics step. With a step of 0.02 s and a time of 3 s, pi is reached after 150
    // steps, and at step 75 the value is halfway. The lower bound on time avoids a division by
    // zero.
    const double rate = double(kv::Time::fixedDeltaTime()) * std::numbers::pi / double(std::max(time, 1e-3f));
    for (long step = 0;; ++step) {
        const double t = double(step) * rate;
        // The small tolerance keeps rounding from costing an extra step.
        if (t >= std::numbers::pi - 1e-6) {
            *field = to;
            co_return;
        }
        *field = kv::Lerp(from, to, float((1 - std::cos(t)) / 2));
        co_await kv::WaitForFixedUpdate();
    }
}

// The name acts as the field's key: stopping the old routine first keeps two easings from writing
// the same field.
void PlaneMovement::StartSmoothChange(const char* name, float* field, float to, float initialDelay,
                                      float time) {
    StopCoroutine(name);
    StartCoroutine(name, SmoothChange(field, to, initialDelay, time));
}

kv::Routine PlaneMovement::StartSwaying(float delay) {
    co_await kv::WaitForSeconds(delay);
    // Grows the sway by 0.01 per physics step, so reaching full width from 0 takes about 350
    // steps.
    while (_swaying < 3.5f) {
        _swaying += 0.01f;
        co_await kv::WaitForFixedUpdate();
    }
}

kv::Routine PlaneMovement::StopSwaying(float delay) {
    if (delay > 0) co_await kv::WaitForSeconds(delay);
    while (_swaying > 0) {
        _swaying -= 0.01f;
        co_await kv::WaitForFixedUpdate();
    }
}

// Watches the gap to the car once per physics step, shakes the camera once as the plane passes,
// and ends.
kv::Routine PlaneMovement::EntryShake() {
    PlayerManager* pm = PlayerManager::instance();
    float lastGap = 0;
    bool haveGap = false;
    while (true) {
        kv::SceneObject* car = pm ? pm->player.get() : nullptr;
        if (car) {
            // Positive while the plane is behind. A gap going from 8 to -7 in one step misses the
            // 5 m window, but the change of sign still catches it.
            const float gap = car->transform().position().z - transform().position().z;
            // Within 5 m, or past the car since the last step (a fast car can jump the window).
            if (std::abs(gap) < 5 || (haveGap && (gap < 0) != (lastGap < 0))) {
                if (GameplayCameraManager* cam = GameplayCameraManager::instance())
                    cam->Shake(0.18f, 40, 0.925f);
                shaken_ = true;
                co_return;
            }
            lastGap = gap;
            haveGap = true;
        }
        co_await kv::WaitForFixedUpdate();
        // Looked up again after each wait, since the manager may have changed meanwhile.
        pm = PlayerManager::instance();
    }
}

void PlaneMovement::FixedUpdate() {
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    if (!car) return;
    const float t = kv::Time::fixedTime();
    kv::Transform& tr = transform();
    // Covers a fixedDeltaTime share of the remaining distance each step, 2% at 0.02 s, so the
    // plane trails its target smoothly. The 2 * Speed term moves that target further ahead as the
    // car goes faster.
    const float z = kv::Lerp(tr.position().z, _z + car->transform().position().z + 2 * pm->Speed,
                             kv::Time::fixedDeltaTime());
    // The roll follows the sideways swing one second late. At a full sway of 3.5 the plane swings
    // 3.5 m and rolls just under 3 degrees each way.
    tr.SetPositionAndRotation(
        kv::Vec3(_swaying * std::sin(0.5f * t), _y + std::sin(t), z),
        kv::QuatFromEuler(kv::Vec3(_pitch, 0, _swaying * 0.85f * std::sin(0.5f * (t - 1)))));
}

void PlaneMovement::Update() {
    DropChests();
}

void PlaneMovement::EndLife() {
    // StartSwaying must stop first, or it could add back each step what StopSwaying takes off.
    StopCoroutine("StartSwaying");
    StopCoroutine("StopSwaying");
    StartCoroutine("StopSwaying", StopSwaying(0));
    StartSmoothChange("SmoothChangePitch", &_pitch, -6.5f, 0, 3);
    StartSmoothChange("SmoothChangeY", &_y, 7.85f, 0, 5);
    StartSmoothChange("SmoothChangeZ", &_z, -200, 2, 3);
    kv::Handle<PlaneMovement> self(this);
    Invoke("DestroyMe", 7, [self] {
        if (PlaneMovement* p = self.get()) p->DestroyMe();
    });
}

void PlaneMovement::DestroyMe() {
    // Keeps a second call from counting the same defeat twice.
    if (removed_) return;
    removed_ = true;
    engine().Destroy(&gameObject());
    GameSettings::planeDefeatNumber(GameSettings::planeDefeatNumber() + 1);
    if (GamemodeManager* gm = GamemodeManager::instance()) gm->bossActive = false;
    if (MobManager* mm = MobManager::instance()) {
        ++mm->airBosses.planeDefeated;
        kv::Handle<MobManager> h(mm);
        // Queued on the spawner and not on the plane, which is being destroyed.
        mm->Invoke("TheBossHasJustDied", 1.666f, [h] {
            if (MobManager* m = h.get()) m->TheBossHasJustDied();
        });
    }
}

// The plane-kind chest generator: while traffic generation is on and the hatch is more than 20 m
// ahead of the car, a chest every 1 to 2 s, air damage or gold by the plane's hardness (gold only
// while the gold-only switch is set), thrown down and back so that it lands in front of the car.
void PlaneMovement::DropChests() {
    const float now = kv::Time::time();
    // The clocks first: the chest pools are looked up only when a chest is due.
    if (!(now - lastSpawn_ > currentInterval_) || !(now - startTime_ > spawnDelay)) return;
    MobManager* mm = MobManager::instance();
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    if (!mm || !mm->generationOn || !car) return;
    kv::Transform& hatch = chestSpawner ? chestSpawner->transform() : transform();
    const kv::Vec3 at = hatch.position();
    if (!(at.z > car->transform().position().z + 20)) return;
    ChestManager* chests = ChestManager::instance();
    if (!chests) {
        // Restarting the clock puts the next pool lookup off by a whole interval instead of
        // repeating it every frame.
        lastSpawn_ = now;
        return;
    }
    kv::Rng& rand = WorldManager::rand();
    const float hardness = ResourcesManager::PlaneHardness();
    // Hardness serves as a probability: 0.3 gives air damage in about three drops out of ten.
    ChestType kind = GenerateChests::generateOnlyGold
                         ? ChestType::gold
                         : (float(rand.NextDouble()) < hardness ? ChestType::damage_air : ChestType::gold);
    // Set before the pool is asked, so an empty pool also costs a full interval.
    lastSpawn_ = now;
    kv::SceneObject* chest = chests->GetFree(kind);
    if (!chest) return;
    chest->transform().SetPositionAndRotation(
        at, kv::QuatFromEuler(kv::Vec3(0, float(rand.NextDouble()) * 360, 0)));
    chest->SetActive(true);
    // The remainder by 5 becomes a fraction below 1. With 1 and 2 as limits, a draw of 7 leaves 2,
    // which gives 1.4 seconds.
    currentInterval_ =
        spawnIntervalMin + std::fmod((spawnIntervalMax - spawnIntervalMin) * float(rand.Next()), 5.f) / 5.f;
    if (kv::Rigidbody* rb = chest->GetComponent<kv::Rigidbody>()) {
        // The floor of 1 caps the backward push at 200; at a speed of 40 it is 5. A fast car
        // closes the gap itself and needs less.
        const float speed = std::max(pm->Speed, 1.f);
        rb->AddForce(-kv::kUp * 5.f, kv::ForceMode::VelocityChange);
        rb->AddForce(-kv::kForward * (200 / speed), kv::ForceMode::VelocityChange);
        if (rand.Next() % 4 == 0) rb->AddForce(-kv::kRight * 3.f, kv::ForceMode::VelocityChange);
        rb->AddTorque(-chest->transform().right() * 10.f, kv::ForceMode::VelocityChange);
    }
    ++chestsDropped_;
}
