// Tatiana, who joins the gold run at its second catch: placed 7 m behind the car, she holds a
// station 2 m ahead of it for 8 s, dodging the car, then speeds away and is gone 13 s after she
// came. When she has gone, another boss may come.
#pragma once

#include "engine/core/Routine.h"
#include "game/mobs/LaneVehicle.h"

class TatianaMovement : public LaneVehicle {
    KV_COMPONENT(TatianaMovement)
  public:
    TatianaMovement() { currentTrack = 1; }
    TatianaMovement(const TatianaMovement& o) : LaneVehicle(o) {}

    bool changeDelay = true;
    bool test = false;  // the chase is over (she is escaping)

    void ChangeTrack(int direction);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(kv::Collider& other) override;
    void OnTriggerStay(kv::Collider& other) override;
    void OnDestroy() override;

  private:
    void Dodge(kv::Collider& other);
    kv::Routine DelayChangeTrack(int direction);
    kv::Routine EscapeAccelerationCorutine();
};
