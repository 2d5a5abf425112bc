// A trigger volume on a police car that tells its driver whether something, and whether the
// player's car, is ahead of it (MAIN) or beside it (LEFT, RIGHT). Pick-ups and other sensors are
// not seen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PoliceMovement;

class Sensor : public kv::Component {
    KV_COMPONENT(Sensor)
  public:
    enum class SensorType { MAIN = 0, LEFT = 1, RIGHT = 2 };

    bool isSmth = false;
    bool isPlayer = false;
    SensorType myType = SensorType::MAIN;

    // The police car it belongs to; the car tells its sensors when it is made.
    PoliceMovement* police() const;
    kv::Handle<PoliceMovement> _police;

    void OnTriggerEnter(kv::Collider& other) override;
    void OnTriggerStay(kv::Collider& other) override;
    void OnTriggerExit(kv::Collider& other) override;

  private:
    bool Ignored(const kv::Collider& other) const;
};
