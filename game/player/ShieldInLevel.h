// The car's shield bubble in a run. TurnOn (with a shield in the profile and none showing) takes
// one shield from the profile at once, so leaving the level early does not give it back, and
// shows the bubble, which grows from nothing to `scale` and lasts as many seconds as the
// shield-duration ability gives; then it goes out.
//
// While it is on, damage chests and missiles spare the car: they ask
// ShieldInLevel::PlayerShielded() before they hurt it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class ShieldInLevel : public kv::Component {
    KV_COMPONENT(ShieldInLevel)
  public:
    static constexpr float FullSize = 5;

    kv::Vec3 scale{FullSize, FullSize, FullSize};
    float time = 0;  // seconds left
    bool shieldOn = false;

    void Awake() override;
    void Update() override;
    // Returns whether the shield went on.
    bool TurnOn();

    // True while the player's current car has its shield on. Safe to call at any time (false
    // without a run or a car).
    static bool PlayerShielded();
};
