// The wrecked-engine smoke of a car: its `smoke` object shows exactly while the run's damage is
// above 0.7 (the run start switches it off and this component on).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class Smoke : public kv::Component {
    KV_COMPONENT(Smoke)
  public:
    static constexpr float SmokingDamage = 0.7f;
    kv::Handle<kv::SceneObject> smoke;
    void Update() override;
};
