/*
 * Moves pooled vehicles between their free and in-use lists, and treats the vehicles spawned
 * together as one record. The Mob accessors pass through to the scene object. ActiveMob::Discharge
 * sorts the members back into the manager's pools, and Clear then makes the record empty.
 */
#include "game/mobs/Mob.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/mobs/MobManager.h"

void Mob::SetActive(bool a) {
    if (kv::SceneObject* o = GFX.get()) o->SetActive(a);
}
bool Mob::active() const {
    kv::SceneObject* o = GFX.get();
    return o && o->activeSelf();
}
// Without a scene object the getters return neutral values (origin, no rotation, unit scale) and
// the setters do nothing.
kv::Vec3 Mob::position() const {
    return GFX ? GFX->transform().position() : kv::Vec3(0);
}
void Mob::setPosition(const kv::Vec3& p) {
    if (kv::SceneObject* o = GFX.get()) o->transform().setPosition(p);
}
kv::Quat Mob::rotation() const {
    return GFX ? GFX->transform().rotation() : kv::Quat(1, 0, 0, 0);
}
void Mob::setRotation(const kv::Quat& q) {
    if (kv::SceneObject* o = GFX.get()) o->transform().setRotation(q);
}
kv::Vec3 Mob::localScale() const {
    return GFX ? GFX->transform().localScale() : kv::Vec3(1);
}
void Mob::setLocalScale(const kv::Vec3& s) {
    if (kv::SceneObject* o = GFX.get()) o->transform().setLocalScale(s);
}
kv::Vec3 Mob::forward() const {
    return GFX ? GFX->transform().forward() : kv::kForward;
}

void MobContainer::AddToContainer(Mob* mob) {
    if (!mob) return;
    mobsDischarged.push_back(mob);
    // Room for the whole pool out at once, taken while the pool is filled.
    mobsInUse.reserve(mobsInUse.size() + mobsDischarged.size());
    mob->SetActive(false);
}

Mob* MobContainer::GetFree(bool active) {
    if (mobsDischarged.empty()) return nullptr;
    int k = kv::Random::Range(0, int(mobsDischarged.size()));
    // Keeps the index inside the list even if Range should return its upper bound.
    k = std::clamp(k, 0, int(mobsDischarged.size()) - 1);
    Mob* m = mobsDischarged[size_t(k)];
    mobsInUse.push_back(m);
    mobsDischarged.erase(mobsDischarged.begin() + k);
    m->SetActive(active);
    return m;
}

// Expects a vehicle of this pool that is in use, once per GetFree: it joins the free list without
// a check for duplicates.
void MobContainer::Discharge(Mob* mob) {
    if (!mob) return;
    auto it = std::find(mobsInUse.begin(), mobsInUse.end(), mob);
    if (it != mobsInUse.end()) mobsInUse.erase(it);
    mobsDischarged.push_back(mob);
    mob->SetActive(false);
}

// Uses the same order of preference as setPosition, so reading and moving concern the same object.
kv::Vec3 ActiveMob::position() const {
    if (truck) return truck->position();
    if (police) return police->position();
    if (kv::SceneObject* o = additionalObject.get()) return o->transform().position();
    return kv::Vec3(0);
}

// Moves one object only; a trailer comes along when it is attached to the truck.
void ActiveMob::setPosition(const kv::Vec3& p) {
    if (truck)
        truck->setPosition(p);
    else if (police)
        police->setPosition(p);
    else if (kv::SceneObject* o = additionalObject.get())
        o->transform().setPosition(p);
}

// A police car is not considered here, so a record holding nothing else gives null.
kv::SceneObject* ActiveMob::moverObject() const {
    if (truck) return truck->GFX.get();
    return additionalObject.get();
}

void ActiveMob::Discharge(MobManager& owner) {
    // A trailer rides on its truck while in use; it must not stay attached to the truck in the
    // pool, or the truck's next trip (and mirroring) would carry it along.
    auto detach = [](Mob* m) {
        if (m && m->GFX) m->GFX->transform().SetParent(nullptr, true);
    };
    detach(trailer);
    detach(droppingTrailer);
    if (truck) {
        // The trailer pointers tell which pool the truck came from, so they must still be set at
        // this point; call Clear only after Discharge.
        if (trailer || droppingTrailer)
            owner.semiTrucksContainer.Discharge(truck);
        else
            owner.trucksContainer.Discharge(truck);
    }
    if (trailer) owner.trailersContainer.Discharge(trailer);
    if (droppingTrailer) owner.droppingTrailersContainer.Discharge(droppingTrailer);
    if (police) owner.policeContainer.Discharge(police);
    // The additional object belongs to no pool, so it is destroyed instead of being kept for
    // reuse.
    if (kv::SceneObject* o = additionalObject.get()) o->engine().Destroy(o);
}

// Only forgets the members. Without a Discharge first, the vehicles would stay in their pools'
// in-use lists.
void ActiveMob::Clear() {
    truck = trailer = droppingTrailer = police = nullptr;
    additionalObject.reset();
}
