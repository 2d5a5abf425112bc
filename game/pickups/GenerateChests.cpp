#include "game/pickups/GenerateChests.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/world/WorldManager.h"

bool GenerateChests::generateOnlyGold = false;

void GenerateChests::OnEnable() {
    // A pooled vehicle starts its clocks afresh on every use.
    _startTime = kv::Time::time();
    _lastSpawn = _startTime;
    currentInterval = spawnIntervalMin;
}

void GenerateChests::Start() {
    _startTime = kv::Time::time();
    _lane = CarMovement::XToTrack(transform().position().x);
    currentInterval = spawnIntervalMin;
    float sum = 0;
    for (float p : probality) sum += p;
    if (sum > 0)
        for (float& p : probality) p /= sum;
}

void GenerateChests::Update() {
    // Only lanes 2 and 3 throw. Checked every frame rather than once: a pooled vehicle changes lanes
    // between its uses.
    _lane = CarMovement::XToTrack(transform().position().x);
    if (chestGenType == ChestManager::ChestGenerationType::NORMAL && _lane <= 1) return;
    ChestManager* cm = ChestManager::instance();
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    if (!cm || !car || !cm->trafficGenerationOn) return;
    const float now = kv::Time::time();
    if (!(transform().position().z > car->transform().position().z + 20)) return;
    if (!(now - _lastSpawn > currentInterval) || !(now - _startTime > spawnDelay)) return;
    Throw();
}

kv::SceneObject* GenerateChests::Throw() {
    ChestManager* cm = ChestManager::instance();
    if (!cm) return nullptr;
    kv::SceneObject* chest = cm->GenerateForMob(generateOnlyGold, chestGenType);
    if (!chest) return nullptr;
    kv::Rng& rand = WorldManager::rand();
    const float yaw = float(rand.NextDouble()) * 360.f;
    chest->transform().SetPositionAndRotation(transform().position(), kv::QuatFromEuler({0, yaw, 0}));
    ChestBehaviour* cb = chest->GetComponent<ChestBehaviour>();
    if (cb) {
        cb->lane = 0;
        cb->SetUpDynamic();
    } else {
        chest->SetActive(true);
    }
    // Kept in double: the draw reaches 2^31 and a float would lose the remainder.
    const double r = double(rand.Next());
    currentInterval =
        spawnIntervalMin + float(std::fmod(double(spawnIntervalMax - spawnIntervalMin) * r, 5.0) / 5.0);

    kv::Rigidbody* rb = cb ? cb->body() : chest->GetComponent<kv::Rigidbody>();
    const bool left = rand.Next() % 4 == 0;
    // Only a chest still on the road is thrown: the admission check may have taken it back.
    if (rb && chest->activeInHierarchy()) {
        PlayerManager* pm = PlayerManager::instance();
        // A standing car would make the throw infinite.
        const float speed = std::max(pm ? pm->Speed : 0.f, MinThrowSpeed);
        const float k = 200.f / speed;
        if (chestGenType == ChestManager::ChestGenerationType::NORMAL) {
            rb->AddForce(kv::kUp * 1.f, kv::ForceMode::VelocityChange);
            rb->AddForce(-kv::kForward * (k * k), kv::ForceMode::VelocityChange);
        } else {
            rb->AddForce(-kv::kUp * 5.f, kv::ForceMode::VelocityChange);
            rb->AddForce(-kv::kForward * k, kv::ForceMode::VelocityChange);
        }
        if (left) rb->AddForce(-kv::kRight * 3.f, kv::ForceMode::VelocityChange);
        rb->AddTorque(-kv::kRight * 10.f, kv::ForceMode::VelocityChange);
    }
    _lastSpawn = kv::Time::time();
    return chest;
}
