// The level's chest pools: one pool per chest kind, filled once at creation from the eight chest
// templates, and the weighted pickers that decide what traffic throws onto the road.
//
// Nothing is created during a run: chests cycle free -> handed out -> set up -> discharged. An
// empty pool yields no chest, and every caller then skips its spawn. The traffic spawner writes
// the few traffic figures the chests steer by (lane speeds, whether generation is on, how much
// traffic is out), so the chests never call into the spawner.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/pickups/ChestType.h"
#include "game/util/MathfUtilities.h"
#include "game/util/SingletonBehaviour.h"

// One pool of chest objects made from one template.
class ChestsContainer {
  public:
    std::vector<kv::Handle<kv::SceneObject>> chestsDischarged;  // free, inactive
    std::vector<kv::Handle<kv::SceneObject>> chestInUse;

    // A copy of the template, marked as pooled, inactive, appended to the free list.
    void AddToContainer(kv::SceneObject* chestTemplate);
    void InstantiateChests(int count, kv::SceneObject* chestTemplate);
    bool free() const { return !chestsDischarged.empty(); }
    // The first free chest, now in use (not activated: the set-ups do that); null when none.
    kv::SceneObject* GetFree();
    void Discharge(kv::SceneObject* chest);
    int size() const { return int(chestsDischarged.size() + chestInUse.size()); }
};

class ChestManager : public SingletonBehaviour<ChestManager> {
    KV_COMPONENT(ChestManager)
  public:
    enum class ChestGenerationType { NORMAL = 0, PLANE = 1, GOLDRUN = 2 };

    // Templates in this order: gold, boost, damage, damage_air, damage_crane, health, MB, drum.
    std::vector<kv::Handle<kv::SceneObject>> chests;

    ChestsContainer gold_Container, boost_Container, damage_Container, damage_air_Container,
        damage_crane_Container, health_Container, mb_Container, drum_Container;

    // What the traffic spawner reports every frame.
    float northVelocityMultipler = 0.5f;
    float slowLaneMultipler = 0.7f;
    bool trafficGenerationOn = true;
    int trafficCount = 0;
    // Chests the car collected in this scene, by kind.
    std::array<int, 9> collected{};

    ChestManager() = default;
    ChestManager(const ChestManager& o) : SingletonBehaviour<ChestManager>(o), chests(o.chests) {}

    static ChestManager* instance() { return SingletonBehaviour<ChestManager>::instance(); }

    // The template of a kind; null for explosive or a missing template.
    kv::SceneObject* TemplateOf(ChestType type) const;
    ChestsContainer* ContainerOf(ChestType type);
    // A free chest of that kind, or null when its pool is empty (or the kind has no pool).
    kv::SceneObject* GetFree(ChestType type);
    void Discharge(kv::SceneObject* chest);
    // A chest for a traffic spawner: gold when `gold`, else the kind the generation type picks.
    kv::SceneObject* GenerateForMob(bool gold, ChestGenerationType cgType);
    // The kinds the pickers give for a draw r in [0, 1] (for tests and the diagnostic).
    ChestType PickNormal(float r) const;
    ChestType PickPlane(float r) const;

    void Awake() override;
    void OnDestroy() override;

    static constexpr int PoolSize(ChestType type) {
        switch (type) {
            case ChestType::gold:
            case ChestType::damage:
                return 30;
            case ChestType::boost:
            case ChestType::damage_air:
                return 10;
            case ChestType::damage_crane:
            case ChestType::drum:
                return 4;
            case ChestType::health:
            case ChestType::MB:
                return 1;
            default:
                return 0;
        }
    }

  private:
    // Normal picker over (damage, gold, boost, health, MB); plane picker over (damage_air, gold).
    std::vector<float> normalWeights_, planeWeights_;
    std::unique_ptr<Stuff::MathfUtilities::RandomFromFrequencyDistribution> ChestGenerator01,
        ChestGeneratorPlane;
};
