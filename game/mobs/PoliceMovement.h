// Drives one police car: the pursuit trio that the spawner sends after the car, and the patrol
// cars of its police pool. The car keeps its own lane and speed, regulated every frame against the
// player's car by its state (chase, align, overtake, be overtaken, pursuit) and its aggression.
// Three trigger sensors tell it what is ahead and beside it: it dodges what is in front (braking
// behind anything but the player), swerves into the player's lane to ram when the player is beside
// it, backs off after an attack, and is switched off when the pursuit ends.
//
// Speed regulation runs once per frame and only while the time scale is above 0.5. While the
// player's car is wrecked the police neither regulate nor move. A patrol car taken from the pool
// again starts afresh: full speed, its template's state and no lane change in progress.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/mobs/LaneVehicle.h"

class Sensor;

class PoliceMovement : public LaneVehicle {
    KV_COMPONENT(PoliceMovement)
  public:
    enum class PoliceState { NONE = 0, CHASE = 1, ALIGN = 2, OVERTAKE = 3, BE_OVERTAKEN = 4, PURSUIT = 5 };
    enum class LevelsOfAggression { PEACEFUL = 0, EASY = 1, MEDIUM = 2, HARD = 3 };

    PoliceMovement() = default;
    PoliceMovement(const PoliceMovement& o)
        : LaneVehicle(o),
          sensorMain(o.sensorMain),
          sensorLeft(o.sensorLeft),
          sensorRight(o.sensorRight),
          pState(o.pState),
          Aggression(o.Aggression) {}

    kv::Handle<Sensor> sensorMain, sensorLeft, sensorRight;
    PoliceState pState = PoliceState::NONE;
    LevelsOfAggression Aggression = LevelsOfAggression::EASY;
    bool doAttack = true;
    bool fOBool = true;  // no lane change in progress
    int pursuitTurnCount = 0;

    // Requests a lane change one lane toward `direction`'s sign; ignored toward a blocked side or
    // while a change is in progress.
    void ChangeTrack(int direction);
    // Waits `time` - 1 s, sets the normal camera, waits 1 s, then destroys (or deactivates) the car.
    // The routine holds the car by handle, so another component may run it.
    static kv::Routine TurnOffPolice(kv::Handle<PoliceMovement> car, bool destroy, float time);
    kv::Routine TurnOffPolice(bool destroy, float time);

    // The speed actions, once per call (public for the scenario code and tests).
    void ActionChase(float offset);
    void ActionAlign(float offset);
    void ActionOvertake();
    void ActionBeOvertaken();
    void ActionLazyAttack();
    void SimpleAttack();
    void SecondAggresiveAttack(PoliceState entryState);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const kv::Collision& c) override;

  private:
    kv::Routine DelayChangeTrack(int direction);
    kv::Routine SecondAttack(PoliceState entryState);
    void ActionPursuit();
    void Attack();
    static bool PlayerDead();
    PoliceState templateState_ = PoliceState::NONE;
    LevelsOfAggression templateAggression_ = LevelsOfAggression::EASY;
};
