// The level's traffic spawner and mob registry.
//
// Every frame it switches to the requested generation mode, spawns trucks, trailers and patrol
// police per lane from its pools, places roadside chests, sets every vehicle's speed from its lane
// and the car's speed, and retires whatever fell `despawnOffset` + 50 units behind the car.
// Lanes 0 and 1 carry traffic toward the car, lanes 2 and 3 traffic moving with it; lanes 0 and 3
// are the slow outer lanes. Bosses are template copies that drive themselves and are not in the
// registry. Scenarios request modes through `targetGenerationMode`; the run state switches
// `generationOn` off while the car is wrecked.
//
// Spawning allocates nothing in steady state: vehicles and registry records are pooled.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/mobs/GenerationMode.h"
#include "game/mobs/Mob.h"
#include "game/mobs/MobRecords.h"
#include "game/util/SingletonBehaviour.h"

enum class ChestType;
class PoliceMovement;
class GoldRunTruck;

class MobManager : public SingletonBehaviour<MobManager> {
    KV_COMPONENT(MobManager)
  public:
    MobManager() = default;
    MobManager(const MobManager& o);

    // Editor-set templates.
    std::vector<Truck> trucks;
    std::vector<Trailer> trailers;
    std::vector<Plane> planes;  // only the first is used
    std::vector<Police> policeCars;
    kv::Handle<kv::SceneObject> chopperPrefab;
    kv::Handle<kv::SceneObject> pursuitPolicePrefab;
    kv::Handle<kv::SceneObject> thiefTruckPrefab;
    kv::Handle<kv::SceneObject> TatianaPrefab;
    kv::Handle<kv::SceneObject> GoldRunTruck;

    // Tuning values (the first six may be set by the scene).
    float spawnOffset = 200;
    float despawnOffset = 15;
    float spawnChestOffset = 3;
    float offsetBetweenSpawns = 130;
    float southVelocityMultipler = 0.5f;
    float slowLaneMultipler = 0.7f;
    float northVelocityMultipler = 0.5f;
    float floatGenerationOffsetMultipler = 1;
    bool generationOn = true;
    float PursuitTimer = 45;

    // Pools.
    MobContainer trucksContainer;
    MobContainer semiTrucksContainer;
    MobContainer trailersContainer;
    MobContainer droppingTrailersContainer;
    MobContainer policeContainer;

    // Run state.
    GenerationMode _mode = GenerationMode::NormalTrucks;
    GenerationMode targetGenerationMode = GenerationMode::NormalTrucks;
    std::vector<ActiveMob*> _mobs;
    std::vector<ActiveMob*> _toRemove;
    int mobCount = 0;
    std::array<float, 4> _lastTruckTime{};
    std::array<float, 4> _truckInterval{};
    float _lastChest = 0;
    float _chestInterval = 2;
    bool secondLevel = false;
    bool _bossSpawned = false;
    // Spawns so far in this scene (for run summaries).
    long long trucksSpawned = 0;
    long long policeSpawned = 0;
    long long obstaclesPlaced = 0;  // gold-run obstacle chests
    // The air bosses of this scene and their missiles (for run summaries).
    struct AirBossTally {
        int chopperSpawned = 0, chopperDefeated = 0;
        int planeSpawned = 0, planeDefeated = 0;
        int missilesFired = 0, missileHits = 0;
    };
    AirBossTally airBosses;

    // State of the pursuit and gold-run sequences.
    bool _pursuitSpawned = false;
    bool _goldRunSpawned = false;
    bool _isGenerationFinish = false;
    float generationTime = 0;
    std::array<kv::Handle<PoliceMovement>, 3> pursuitPoliceContainer;
    float sinTime = 0;
    bool sinBool = true;
    bool sinChange = true;
    int _GoldRunTries = 0;
    bool goldTruckChange = true;
    bool GTEndCoroutine = false;
    int obstacleGenerationType = 1;
    int obstacleRepeater = 0;
    bool obstacleBool = true;
    int obstacleState = 0;
    // The gold-run truck once it is on the road (the template field above stays the template).
    kv::Handle<::GoldRunTruck> goldRunTruck;

    static MobManager* instance() { return SingletonBehaviour<MobManager>::instance(); }

    GenerationMode currentGenerationMode() const { return _mode; }
    float LaneMultipler(int i) const;
    float speedPlayerScale() const;
    // Moves every record far behind the car; the next retire pass returns them all.
    void RemoveAllMobs();
    void TheBossHasJustDied() { _bossSpawned = false; }

    // Spawning, public for the scenario code and tests.
    void AddTruck(int track, bool trailer, bool dropping, float generationOffsetMultipler);
    void AddPolice(int track, float generationOffsetMultipler);
    void AddStationaryChest(ChestType kind, int side, int count);
    // The sequences' frame work, public for tests.
    void GeneratePursuit();
    void FinishPursuit();
    void GenerateThiefTruck();
    void GenerateGoldRun();
    void GoldRunObstacles();
    void GoldRunTruckPhase();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    friend class ActiveMob;
    void ChangeMode();
    void SpeedPass();
    void FreezeAll();
    void RetirePass();
    void ReportToChests() const;
    void GenerateSouthTrucks(bool faster);
    void GenerateNorthTrucks(bool trailers, bool dropping, bool freeOneLane);
    void GenerateTestPolice();
    void GenerateStationaryChests();
    void GenerateSuperBoss();
    kv::Routine RandomSin();
    void PlaceObstacle(int lane, float spread, float& z);
    bool LaneDue(int i) const;
    float NextInterval(int track, float factor) const;
    void FillPool(const kv::Handle<kv::SceneObject>& prefab, int copies, float zOffset, MobContainer& into);
    ActiveMob* NewRecord();
    void Register(ActiveMob* m);
    kv::Quat SpawnRotation(int track) const;
    kv::Vec3 SpawnPoint(int track) const;
    float CarZ() const;
    float CarSpeed() const;

    kv::Rng* _rand = nullptr;
    // The first chopper (with its marker and missiles) and the first plane of the level, copied
    // while it loads and kept inactive: the first boss of each kind then copies nothing in play.
    kv::Handle<kv::SceneObject> readyChopper_, readyPlane_;
    std::vector<std::unique_ptr<Mob>> _pooled;
    std::vector<std::unique_ptr<ActiveMob>> _records;
    std::vector<ActiveMob*> _freeRecords;
    int removeAllToken_ = 0;
    float goldRunStartVelocity_ = 0;
};
