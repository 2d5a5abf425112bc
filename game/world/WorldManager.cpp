/*
 * Keeps a window of pooled segments moving along +z. Awake checks the configuration and makes one
 * pool per distinct template, Start lays the first segments, and each moveToNextNode hands the
 * oldest back to its pool and has Generate append one at the far end. GetRandomPrefab decides
 * which template comes next, walking the current list and drawing a new one when it runs out.
 * `configured_` guards the laying of segments: once Awake has cleared it, the pools are not used.
 */
#include "game/world/WorldManager.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/world/PartParametrs.h"

namespace {
struct RandState {
    kv::Rng rng;
    bool seeded = false;
};
RandState& Rand() {
    static RandState s;
    return s;
}
}  // namespace

void SegmentQueue::push(kv::SceneObject* s) {
    // Also true for a ring of size 0, so the modulo below never divides by zero. Growing copies
    // the entries out oldest first and restarts the head at 0; the capacity goes 0, 8, 24, 56.
    if (count_ == ring_.size()) {
        std::vector<kv::Handle<kv::SceneObject>> grown(ring_.size() * 2 + 8);
        for (size_t i = 0; i < count_; ++i) grown[i] = ring_[(head_ + i) % ring_.size()];
        ring_ = std::move(grown);
        head_ = 0;
    }
    ring_[(head_ + count_) % ring_.size()] = s;
    ++count_;
}

void SegmentQueue::pop() {
    if (!count_) return;
    ring_[head_].reset();
    head_ = (head_ + 1) % ring_.size();
    --count_;
}

kv::Rng& WorldManager::rand() {
    RandState& s = Rand();
    if (!s.seeded) {
        // Unseeded runs differ from each other, as a player's runs should.
        s.rng.Seed(uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
        s.seeded = true;
    }
    return s.rng;
}

// Setting `seeded` stops the first rand() call from replacing this seed with the clock. Numbers
// drawn before this call are not repeatable.
void WorldManager::SeedRand(uint64_t seed) {
    Rand().rng.Seed(seed);
    Rand().seeded = true;
}

WorldManager::WorldManager(const WorldManager& o)
    : SingletonBehaviour<WorldManager>(o),
      PrefabLists(o.PrefabLists),
      listaList(o.listaList),
      GenerationDepth(o.GenerationDepth),
      sunset(o.sunset),
      _currentList(o._currentList),
      _currentIndex(o._currentIndex),
      currentIndexListaList(o.currentIndexListaList),
      currentIndexListaListIter(o.currentIndexListaListIter) {}

// A group is valid only if every list index in it is in range, so a draw from a valid group needs
// no further check.
bool WorldManager::ValidGroup(int group) const {
    if (group < 0 || group >= int(listaList.size())) return false;
    const auto& g = listaList[size_t(group)];
    if (g.index.empty()) return false;
    for (int i : g.index)
        if (i < 0 || i >= int(PrefabLists.size())) return false;
    return true;
}

void WorldManager::Awake() {
    ChestBehaviour::crane = false;
    PartParametrs::ResetCounter();
    // Segment templates outlive the level: ids a world handed out before (this level played
    // earlier in the session, or another level sharing segments) would point into pools this
    // world does not have. Every world numbers its segments afresh.
    for (const PrefabList& list : PrefabLists)
        for (const PrefabPrototype& proto : list.lista)
            if (kv::SceneObject* prefab = proto.Prefab.get())
                if (PartParametrs* pp = prefab->GetComponent<PartParametrs>()) pp->setUp = false;
    configured_ = true;
    listaListPartContainer.reserve(PrefabLists.size());
    for (const PrefabList& list : PrefabLists) {
        listaListPartContainer.emplace_back();
        auto& pools = listaListPartContainer.back();
        if (list.lista.empty()) {
            kv::Log::Error("WorldManager", "segment list '" + list.nazwa + "' is empty");
            configured_ = false;
        }
        for (const PrefabPrototype& proto : list.lista) {
            kv::SceneObject* prefab = proto.Prefab.get();
            PartParametrs* pp = prefab ? prefab->GetComponent<PartParametrs>() : nullptr;
            if (!pp) {
                kv::Log::Error("WorldManager", std::string("name of null object in list: ") +
                                                   (prefab ? prefab->name : std::string("(none)")));
                // Skipping an entry shifts the later pools against the list's own order, which
                // GetRandomPrefab relies on; clearing `configured_` keeps it from indexing them.
                configured_ = false;
                continue;
            }
            // An id of -1 marks a template without a pool. The id is read again after the pool is
            // made and has to be its index in the deque. A template listed twice keeps its id and
            // shares one pool.
            if (pp->id() == -1) enviroPrefabsContainers.emplace_back(prefab);
            int id = pp->id();
            if (id < 0 || id >= int(enviroPrefabsContainers.size())) {
                kv::Log::Error("WorldManager",
                               "segment '" + prefab->name + "' has a pool id from another level");
                configured_ = false;
                continue;
            }
            pools.push_back(&enviroPrefabsContainers[size_t(id)]);
        }
    }
    if (PrefabLists.empty()) {
        kv::Log::Error("WorldManager", "no segment lists: the road stays empty");
        configured_ = false;
    }
    for (size_t g = 0; g < listaList.size(); ++g)
        if (!ValidGroup(int(g))) {
            kv::Log::Error("WorldManager", "environment group " + std::to_string(g) + " ('" +
                                               listaList[g].nazwa + "') names no valid segment list");
            configured_ = false;
        }
    if (_currentList < 0 || _currentList >= int(PrefabLists.size())) _currentList = 0;
    SetInstance(this);
}

// Only the choice of list is random; its entries are laid in order. With a list of three, calls
// use entries 0, 1 and 2, and the fourth finds the index at 3, resets it and draws a list from the
// requested group. A newly requested group thus waits until the current list is finished.
kv::SceneObject* WorldManager::GetRandomPrefab(const kv::Vec3& pos) {
    if (!configured_) return nullptr;
    const auto& current = PrefabLists[size_t(_currentList)];
    if (_currentIndex >= int(current.lista.size())) {
        _currentIndex = 0;
        // A request for a group that does not exist keeps the group being played.
        if (!ValidGroup(currentIndexListaList)) {
            kv::Log::Warning("WorldManager", "requested environment group " +
                                                 std::to_string(currentIndexListaList) + " does not exist");
            // Falls back to the group last played, then to group 0. If that is not valid either,
            // the current list simply starts over.
            currentIndexListaList = ValidGroup(currentIndexListaListIter) ? currentIndexListaListIter : 0;
        }
        currentIndexListaListIter = currentIndexListaList;
        if (ValidGroup(currentIndexListaList)) {
            const listOfPrefabList& group = listaList[size_t(currentIndexListaList)];
            currentListaList = &group;
            int r = rand().Next();
            _currentList = group.index[size_t(r) % group.index.size()];
        }
    }
    // Advanced before use, so between calls `_currentIndex` names the entry to lay next.
    ++_currentIndex;
    PartContainer* pool = listaListPartContainer[size_t(_currentList)][size_t(_currentIndex - 1)];
    return pool->GetFree(pos, true);
}

void WorldManager::Start() {
    ChestBehaviour::crane = false;
    if (!configured_) return;
    kv::SceneObject* first = GetRandomPrefab(position);
    if (!first) return;
    segmets.push(first);
    currentNode_ = first;
    // One segment is already down, so a depth of 3 gives four in all, at z = -120, -90, -60 and
    // -30.
    for (int i = 0; i < GenerationDepth; ++i) Generate();
}

void WorldManager::Generate() {
    if (!configured_) return;
    // Moves on before laying, so `position` is the origin of the newest segment, not of the next
    // one.
    position += kv::Vec3(0, 0, SegmentLength);
    kv::SceneObject* seg = GetRandomPrefab(position);
    if (!seg) return;
    if (PartParametrs* pp = seg->GetComponent<PartParametrs>()) pp->SetUp();
    segmets.push(seg);
    currentNode_ = segmets.front();
}

// The oldest segment is released before Generate runs, so its pool can hand it out again at once
// and the ring does not have to grow. A segment without a usable pool id is just switched off. If
// the object is already gone, its slot is dropped and a new segment is still laid.
void WorldManager::moveToNextNode() {
    if (segmets.empty()) return;
    kv::SceneObject* oldest = segmets.front();
    segmets.pop();
    if (oldest) {
        PartParametrs* pp = oldest->GetComponent<PartParametrs>();
        int id = pp ? pp->id() : -1;
        if (id >= 0 && id < int(enviroPrefabsContainers.size()))
            enviroPrefabsContainers[size_t(id)].Discharge(oldest);
        else
            oldest->SetActive(false);
    }
    Generate();
    if (!segmets.empty()) currentNode_ = segmets.front();
}
