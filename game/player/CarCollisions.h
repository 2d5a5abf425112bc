// What a contact does to the run, decided by the tag of the collider that was hit: a vehicle's
// side ("bok") knocks the car one lane away from it and costs a little damage, its rear ("tyl")
// costs more (four times under turbo), stalls the drive for a quarter second, throws the car
// back and ends the turbo, and its front ("przod") wrecks the car. Police cars (object tag
// "PoliceCar") are classified by the contact's direction instead. Each kind of hit is ignored
// for `_minTime` seconds after it took effect; a front hit also blocks side hits for that time.
// Every hit throws sparks. Also computes the damage a damage chest deals to this car.
#pragma once

#include "engine/core/Component.h"

namespace kv {
struct Collision;
}

class CarCollisions : public kv::Component {
    KV_COMPONENT(CarCollisions)
  public:
    float _lastSideCollision = 0;
    float _lastRearCollision = 0;
    float _lastFrontCollision = 0;
    float _minTime = 0.15f;
    float SideTruckHitDamage = 0.1f;
    float RearTruckHitDamage = 0.1f;
    float chestDamage = 0.08f;
    // Hits that took effect on this car, by kind (police side and rear hits count as side and rear).
    int sideHits = 0, rearHits = 0, frontHits = 0;

    // chestDamage = the remote damage-chest value / the car's damage resistance.
    void SetupChestDamage();

    void Start() override;
    void OnCollisionEnter(const kv::Collision& c) override;

  private:
    void RearHit(float now);
    void Sparks(const kv::Collision& c, bool firstOnly) const;
    bool IsPlayersCar() const;
};
