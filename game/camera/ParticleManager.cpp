/*
 * Shows sparks where the car is hit, from a small reused pool. Start fills the pool with hidden
 * copies, CarHitSparkle takes a slot, attaches its spark to the player's car and stamps the time
 * it ends, and Update puts it away once that time has passed.
 */
#include "game/camera/ParticleManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/PlayerManager.h"

void ParticleManager::CarHitSparkle(const kv::Vec3& point, const kv::Vec3& normal) {
    kv::SceneObject* tpl = sparkPrefab.get();
    if (!tpl) return;
    kv::Vec3 n = normal;
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A normal without length gives no direction, so the rotation stays neutral. For a nearly
    // vertical normal the up hint changes to forward, since a hint parallel to the view direction
    // would leave the roll undefined.
    kv::Quat rot = len > 1e-5f
                       ? kv::LookRotation(n / len, std::fabs(n.y / len) > 0.99f ? kv::kForward : kv::kUp)
                       : kv::Quat(1, 0, 0, 0);
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    kv::Transform* parent = car ? &car->transform() : nullptr;
    const float now = kv::Time::time();
    // A put-away copy, or a new one while there is room, or else the one out longest.
    Spark* slot = nullptr;
    for (Spark& s : sparks_)
        if (!s.object || !s.object->activeSelf() || s.object->isDestroying()) {
            slot = &s;
            break;
        }
    if (!slot && sparks_.size() < kSparks) {
        if (sparks_.capacity() < kSparks) sparks_.reserve(kSparks);
        slot = &sparks_.emplace_back();
    }
    // With the pool full, the spark due to end first is cut short: of end times 3.2 and 3.5, the
    // one at 3.2 is taken.
    if (!slot)
        for (Spark& s : sparks_)
            if (!slot || s.until < slot->until) slot = &s;
    kv::SceneObject* spark = slot->object.get();
    if (!spark || spark->isDestroying()) {
        spark = engine().Instantiate(tpl, point, rot, parent);
        slot->object = spark;
        if (!spark) return;
    } else {
        // The player's car may have changed since this spark was last used. The world placement
        // comes after the reparenting, so it has the final word.
        if (spark->transform().parent() != parent) spark->transform().SetParent(parent, true);
        spark->transform().SetPositionAndRotation(point, rot);
        spark->SetActive(true);
        if (auto* ps = spark->GetComponent<kv::ParticleSystem>()) {
            // A slot taken while its burst is still running has to be stopped before it can play
            // from the start.
            ps->Stop(true);
            ps->Play();
        }
    }
    slot->until = now + SparkLifeTime;
}

void ParticleManager::Start() {
    kv::SceneObject* tpl = sparkPrefab.get();
    if (!tpl) return;
    sparks_.reserve(kSparks);
    while (sparks_.size() < kSparks) {
        kv::SceneObject* spark = engine().Instantiate(tpl);
        // A failed copy adds nothing to the pool, so without this exit the loop would never end.
        if (!spark) break;
        spark->SetActive(false);
        if (auto* ps = spark->GetComponent<kv::ParticleSystem>()) ps->Reserve();
        sparks_.push_back({spark, 0});
    }
}

void ParticleManager::Update() {
    const float now = kv::Time::time();
    // A spark put away leaves the car too, so a wrecked car taken away does not take the kept
    // sparks with it.
    for (Spark& s : sparks_)
        if (kv::SceneObject* o = s.object.get(); o && o->activeSelf() && now >= s.until) {
            o->SetActive(false);
            o->transform().SetParent(nullptr, true);
        }
}
