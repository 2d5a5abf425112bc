// Drives one police car: keeps to its lane at its own speed. For now it only cruises forward at
// `velocity` × `speedMultipler` and eases sideways toward `currentTrack`; the police-pursuit work
// completes it with the chase, dodge and ram regulation against the player's car.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Sensor;

class PoliceMovement : public kv::Component {
    KV_COMPONENT(PoliceMovement)
  public:
    enum class PoliceState { NONE = 0, CHASE = 1, ALIGN = 2, OVERTAKE = 3, BE_OVERTAKEN = 4, PURSUIT = 5 };
    enum class LevelsOfAggression { PEACEFUL = 0, EASY = 1, MEDIUM = 2, HARD = 3 };

    kv::Handle<Sensor> sensorMain, sensorLeft, sensorRight;
    int currentTrack = 2;
    float _velocity = 50;
    float speedMultipler = 1;
    float strafeSpeed = 8.5f;
    float yRotationFactor = 2.75f;
    float zRotationFactor = 3.5f;
    PoliceState pState = PoliceState::NONE;
    LevelsOfAggression Aggression = LevelsOfAggression::EASY;
    bool doAttack = true;
    bool fOBool = true;
    int pursuitTurnCount = 0;
    bool freezeVelocity = false;
    float currentStrafeVelocity = 0;

    float velocity() const { return _velocity; }
    void setVelocity(float v) {
        if (!freezeVelocity) _velocity = v;
    }
    // Switches the car off: it stops regulating and, when `destroy`, is removed after `time` s.
    kv::Routine TurnOffPolice(bool destroy, float time);

    void OnEnable() override;
    void FixedUpdate() override;
};
