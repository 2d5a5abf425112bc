// The endless road: pooled 30-unit segments laid one after another along +z, the oldest one
// recycled to the front when the player manager asks (moveToNextNode). The configured lists of
// segment templates are played in order; the next list is drawn from the environment group that
// the scenario scheduler requested. Also owns the game-wide generator `rand`.
//
// Content contract: every template of PrefabLists carries a PartParametrs; every list has at
// least one entry; every group has a non-empty `index` of valid list indices. A configuration
// that breaks this is logged at Awake and the road stays empty instead of crashing.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/util/SingletonBehaviour.h"
#include "game/world/PartContainer.h"

struct PrefabPrototype {
    kv::Handle<kv::SceneObject> Prefab;
};

struct PrefabList {
    std::string nazwa;
    std::vector<PrefabPrototype> lista;
};

struct listOfPrefabList {
    std::string nazwa;
    std::vector<int> index;
};

// The live segments, oldest first, on a ring that grows only when full (recycling allocates nothing).
class SegmentQueue {
  public:
    void push(kv::SceneObject* s);
    void pop();
    kv::SceneObject* front() const { return count_ ? ring_[head_].get() : nullptr; }
    kv::SceneObject* at(size_t i) const {
        return i < count_ ? ring_[(head_ + i) % ring_.size()].get() : nullptr;
    }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

  private:
    std::vector<kv::Handle<kv::SceneObject>> ring_;
    size_t head_ = 0, count_ = 0;
};

class WorldManager : public SingletonBehaviour<WorldManager> {
    KV_COMPONENT(WorldManager)
  public:
    static constexpr float SegmentLength = 30.0f;
    static constexpr float FirstSegmentZ = -120.0f;

    WorldManager() = default;
    // A copy carries the configuration only; pools and laid segments belong to the original.
    WorldManager(const WorldManager& o);

    // Scene configuration.
    std::vector<PrefabList> PrefabLists;
    std::vector<listOfPrefabList> listaList;
    int GenerationDepth = 3;
    bool sunset = true;
    int _currentList = 0;
    int _currentIndex = 0;
    int currentIndexListaList = 0;      // written by the scenario scheduler
    int currentIndexListaListIter = 0;  // the group the list now played came from

    // Runtime state.
    std::deque<PartContainer> enviroPrefabsContainers;  // by template id (deque: stable addresses)
    std::vector<std::vector<PartContainer*>> listaListPartContainer;
    SegmentQueue segmets;
    kv::Vec3 position{0, 0, FirstSegmentZ};
    const listOfPrefabList* currentListaList = nullptr;

    // The oldest live segment.
    kv::SceneObject* currentNode() const { return currentNode_.get(); }
    // Segments copied so far by all pools (see PartContainer::copiesMade).
    int segmentCopiesMade() const {
        int n = 0;
        for (const PartContainer& p : enviroPrefabsContainers) n += p.copiesMade;
        return n;
    }
    int currentList() const { return _currentList; }
    void setCurrentList(int) {}  // read-only by design

    // The game-wide generator: one per process, never reseeded by scenes. Seed it once at start
    // (the app's --seed) for a reproducible run; unseeded it starts from the clock.
    static kv::Rng& rand();
    static void SeedRand(uint64_t seed);

    void moveToNextNode();
    void Generate();
    // False when the configuration could not be turned into pools (logged at Awake).
    bool configured() const { return configured_; }

    void Awake() override;
    void Start() override;

  private:
    kv::SceneObject* GetRandomPrefab(const kv::Vec3& pos);
    bool ValidGroup(int group) const;

    kv::Handle<kv::SceneObject> currentNode_;
    bool configured_ = false;
};
