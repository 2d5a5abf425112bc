// A chest on the road. Its kind decides what touching it does to the car: gold adds to the
// run's score, boost adds nitro, health repairs and adds a health pack, the damage kinds push and
// hurt the car (not while the shield is up), the mystery chest grants a secret item.
//
// A chest pays once per placement, however many trigger and collision reports the car's touch
// makes. Every set-up runs the admission check, which may send the chest straight back to its
// pool. Thrown chests are driven along the road every frame and go back to the pool once they are
// 45 units behind the car; crane chests and drums fall when the car nears them (while cranes are
// on) and are recycled the same way.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/pickups/ChestType.h"

namespace kv {
class Rigidbody;
class Collider;
struct Collision;
}  // namespace kv

class ChestBehaviour : public kv::Component {
    KV_COMPONENT(ChestBehaviour)
  public:
    ChestBehaviour() = default;
    ChestBehaviour(const ChestBehaviour& o)
        : kv::Component(o), chestType(o.chestType), lane(o.lane), speedCoefficient(o.speedCoefficient) {}

    ChestType chestType = ChestType::gold;
    int lane = -1;  // how the chest is driven along the road; -1: not at all
    float speedCoefficient = 0.8f;
    bool detached = false;
    bool _cranechestWillFall = false;
    bool listOwner = false;
    // While set, crane chests and drums are admitted and fall.
    static bool crane;

    // Callers place the chest first.
    void SetUpStacionary();
    void SetUpStacionaryBase();
    void SetUpDynamic();
    void SetUpCrain(kv::Transform& parent);
    void SetUpDrum(kv::Transform& parent);
    // The admission check; a rejected chest is discharged at once.
    void Active();
    // Back to its pool (destroyed when it belongs to none); nothing when inactive.
    void DischargeChest();
    // What the car's touch does; true when it paid (a second touch of the same placement does not).
    bool Touch();
    bool paid() const { return paid_; }

    kv::Rigidbody* body() const;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(kv::Collider& other) override;
    void OnCollisionEnter(const kv::Collision& c) override;

  private:
    void SidePush(bool strong);
    void Damage(float factor, bool strong);
    void Mystery();
    void StartFalling();
    kv::Routine DetachChest();
    static bool IsCar(const kv::SceneObject& o);
    static bool ShieldOn();

    kv::Handle<kv::Rigidbody> rb_;
    bool paid_ = false;
    float touchedAt_ = -1;  // the physics step of the last touch
};
