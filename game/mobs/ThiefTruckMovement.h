// The thief truck of the pursuit mission: it comes up from behind the car, settles 15 m ahead
// of it, and then escapes along the pursuit's boost trail, which finishes the mission 8 s later.
// It sweeps the chests it drives into off the road and dodges the car when the car comes
// alongside. When it has gone, another boss may come.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/mobs/LaneVehicle.h"

class ThiefTruckMovement : public LaneVehicle {
    KV_COMPONENT(ThiefTruckMovement)
  public:
    ThiefTruckMovement() { currentTrack = 1; }
    ThiefTruckMovement(const ThiefTruckMovement& o) : LaneVehicle(o), nitroObject(o.nitroObject) {}

    bool changeDelay = true;   // no lane change in progress
    bool followNitro = false;  // escaping along the boost trail
    kv::Handle<kv::SceneObject> nitroObject;

    void ChangeTrack(int direction);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(kv::Collider& other) override;
    void OnTriggerStay(kv::Collider& other) override;
    void OnCollisionEnter(const kv::Collision& c) override;
    void OnDestroy() override;

  private:
    void Dodge(kv::Collider& other);
    kv::Routine DelayChangeTrack(int direction);
    kv::Routine EscapeAccelerationCorutine();
};
