// A chest spawner carried by a traffic vehicle: while the vehicle is ahead of the car it throws a
// chest onto the road every one to two seconds. Only vehicles in lanes 2 and 3 throw (a NORMAL
// spawner in lane 0 or 1 stays quiet); the kind comes from the chest manager's pickers,
// or is gold while `generateOnlyGold` is set.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/pickups/ChestManager.h"

class GenerateChests : public kv::Component {
    KV_COMPONENT(GenerateChests)
  public:
    GenerateChests() = default;
    GenerateChests(const GenerateChests& o)
        : kv::Component(o),
          spawnDelay(o.spawnDelay),
          spawnIntervalMin(o.spawnIntervalMin),
          spawnIntervalMax(o.spawnIntervalMax),
          chestGenType(o.chestGenType),
          probality(o.probality) {}

    float spawnDelay = 1;
    float spawnIntervalMin = 1;
    float spawnIntervalMax = 2;
    ChestManager::ChestGenerationType chestGenType = ChestManager::ChestGenerationType::NORMAL;
    std::vector<float> probality;

    int _lane = 0;
    float _startTime = 0;
    float _lastSpawn = 0;
    float currentInterval = 1;

    // While set, generated chests are gold only.
    static bool generateOnlyGold;
    // Below this car speed the throw is computed as if the car drove this fast.
    static constexpr float MinThrowSpeed = 10;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    // Throws one chest now, whatever the clocks say; null when the pool had none.
    kv::SceneObject* Throw();
};
