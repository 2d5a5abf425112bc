/*
 * Stocks a fixed set of chest objects when the level wakes, then only moves handles between a free
 * list and an in-use list. A spawner's request becomes a kind, by weighted draw or by rule, and
 * that kind's pool gives its longest-waiting free chest. Discharge goes the other way: the kind
 * carried by the chest finds the pool, which hides the chest and queues it again. Kind tables and
 * weight lists are matched by position, so they have to change together.
 */
#include "game/pickups/ChestManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/profile/ResourcesManager.h"

// ---- ChestsContainer ----

void ChestsContainer::AddToContainer(kv::SceneObject* chestTemplate) {
    if (!chestTemplate) return;
    kv::SceneObject* copy =
        kv::Engine::Current().Instantiate(chestTemplate, kv::Vec3(0, -500, -2000), kv::Quat(1, 0, 0, 0));
    if (!copy) return;
    if (ChestBehaviour* cb = copy->GetComponent<ChestBehaviour>()) cb->listOwner = true;
    copy->SetActive(false);
    chestsDischarged.emplace_back(copy);
}

void ChestsContainer::InstantiateChests(int count, kv::SceneObject* chestTemplate) {
    chestsDischarged.reserve(chestsDischarged.size() + size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) AddToContainer(chestTemplate);
    // Room for the whole stock, so having every chest out at once doesn't grow this list: with 30
    // free and none in use, 30 places are reserved.
    chestInUse.reserve(chestsDischarged.size() + chestInUse.size());
}

kv::SceneObject* ChestsContainer::GetFree() {
    // Handles whose object has been destroyed are dropped on the way, so the pool shrinks by them
    // and the search goes on.
    while (!chestsDischarged.empty()) {
        kv::Handle<kv::SceneObject> h = chestsDischarged.front();
        chestsDischarged.erase(chestsDischarged.begin());
        if (kv::SceneObject* o = h.get()) {
            chestInUse.push_back(h);
            return o;
        }
    }
    return nullptr;
}

void ChestsContainer::Discharge(kv::SceneObject* chest) {
    if (!chest) return;
    auto it = std::find_if(chestInUse.begin(), chestInUse.end(),
                           [chest](const kv::Handle<kv::SceneObject>& h) { return h.get() == chest; });
    // A chest in use moves back to free. One found in neither list is adopted as free, and one
    // that is already free is not queued twice, which would hand the same object to two callers.
    if (it != chestInUse.end()) {
        chestInUse.erase(it);
        chestsDischarged.emplace_back(chest);
    } else if (std::none_of(chestsDischarged.begin(), chestsDischarged.end(),
                            [chest](const kv::Handle<kv::SceneObject>& h) { return h.get() == chest; })) {
        chestsDischarged.emplace_back(chest);
    }
    chest->SetActive(false);
}

// ---- ChestManager ----

namespace {
// Index of each kind in the template array.
int TemplateIndex(ChestType type) {
    // The template order differs from the enum values: gold is 4 in the enum but slot 0 here. A
    // kind without a slot gives -1, which TemplateOf turns into null.
    switch (type) {
        case ChestType::gold:
            return 0;
        case ChestType::boost:
            return 1;
        case ChestType::damage:
            return 2;
        case ChestType::damage_air:
            return 3;
        case ChestType::damage_crane:
            return 4;
        case ChestType::health:
            return 5;
        case ChestType::MB:
            return 6;
        case ChestType::drum:
            return 7;
        default:
            return -1;
    }
}

// The picker's result is an index into this table: 0 is damage, 2 is boost. The order has to match
// normalWeights_ in Awake, or the odds land on other kinds.
constexpr ChestType kNormalKinds[] = {ChestType::damage, ChestType::gold, ChestType::boost, ChestType::health,
                                      ChestType::MB};
constexpr ChestType kPlaneKinds[] = {ChestType::damage_air, ChestType::gold};
}  // namespace

kv::SceneObject* ChestManager::TemplateOf(ChestType type) const {
    const int i = TemplateIndex(type);
    if (i < 0 || i >= int(chests.size())) return nullptr;
    return chests[size_t(i)].get();
}

ChestsContainer* ChestManager::ContainerOf(ChestType type) {
    switch (type) {
        case ChestType::gold:
            return &gold_Container;
        case ChestType::boost:
            return &boost_Container;
        case ChestType::damage:
            return &damage_Container;
        case ChestType::damage_air:
            return &damage_air_Container;
        case ChestType::damage_crane:
            return &damage_crane_Container;
        case ChestType::health:
            return &health_Container;
        case ChestType::MB:
            return &mb_Container;
        case ChestType::drum:
            return &drum_Container;
        default:
            return nullptr;
    }
}

void ChestManager::Awake() {
    SetInstance(this);
    collected.fill(0);
    for (ChestType t : {ChestType::gold, ChestType::boost, ChestType::damage, ChestType::damage_air,
                        ChestType::damage_crane, ChestType::health, ChestType::MB, ChestType::drum}) {
        kv::SceneObject* tpl = TemplateOf(t);
        if (!tpl) {
            kv::Log::Warning("ChestManager", "no template for chest kind " + std::to_string(int(t)) +
                                                 "; that kind never reaches the road");
            continue;
        }
        ContainerOf(t)->InstantiateChests(PoolSize(t), tpl);
    }
    // The weights are read once, so later changes of these settings don't reach the pickers before
    // the next Awake. Gold at 0.5 weighs 25 times as much as boost at 0.02.
    normalWeights_ = {ResourcesManager::DamageChestDistribution(), 0.5f, 0.02f,
                      ResourcesManager::HealthPacksDistribution(),
                      ResourcesManager::MysteryChestDistribution()};
    // The two weights share out 1: a hardness of 0.7 gives 0.7 to damage_air and 0.3 to gold.
    planeWeights_ = {ResourcesManager::PlaneHardness(), 1 - ResourcesManager::PlaneHardness()};
    ChestGenerator01 =
        std::make_unique<Stuff::MathfUtilities::RandomFromFrequencyDistribution>(normalWeights_);
    ChestGeneratorPlane =
        std::make_unique<Stuff::MathfUtilities::RandomFromFrequencyDistribution>(planeWeights_);
}

void ChestManager::OnDestroy() {
    // Another manager may have registered since, and its registration must stay.
    if (Stored().get() == this) ClearInstance();
}

kv::SceneObject* ChestManager::GetFree(ChestType type) {
    ChestsContainer* c = ContainerOf(type);
    return c ? c->GetFree() : nullptr;
}

void ChestManager::Discharge(kv::SceneObject* chest) {
    if (!chest) return;
    ChestBehaviour* cb = chest->GetComponent<ChestBehaviour>();
    // The pool follows from the kind the chest carries now. Without a behaviour, or a pool for its
    // kind, the chest is merely hidden and not queued.
    ChestsContainer* c = cb ? ContainerOf(cb->chestType) : nullptr;
    if (c)
        c->Discharge(chest);
    else
        chest->SetActive(false);
}

ChestType ChestManager::PickNormal(float r) const {
    // Without a picker, as before Awake, index 1 means gold here and in PickPlane. The clamp keeps
    // an index outside the table from reading past it.
    const int i = ChestGenerator01 ? ChestGenerator01->ValueFor(r) : 1;
    return kNormalKinds[std::clamp(i, 0, 4)];
}

ChestType ChestManager::PickPlane(float r) const {
    const int i = ChestGeneratorPlane ? ChestGeneratorPlane->ValueFor(r) : 1;
    return kPlaneKinds[std::clamp(i, 0, 1)];
}

kv::SceneObject* ChestManager::GenerateForMob(bool gold, ChestGenerationType cgType) {
    ChestType type = ChestType::gold;
    if (!gold) {
        switch (cgType) {
            case ChestGenerationType::NORMAL:
                type = PickNormal(kv::Random::value());
                break;
            case ChestGenerationType::PLANE:
                type = PickPlane(kv::Random::value());
                break;
            case ChestGenerationType::GOLDRUN:
                type = ChestType::damage;
                break;
        }
    }
    // An empty pool gives null; no other kind is tried in its place.
    return GetFree(type);
}
