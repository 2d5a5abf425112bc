// The HUD's fuel gauge: a fill bar whose length follows the profile's fuel (0..1), red when low.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class HudFuelBar : public kv::Component {
    KV_COMPONENT(HudFuelBar)
  public:
    kv::Handle<kv::SceneObject> fill;  // a bar drawn from its left end, scaled along x
    float lowFuel = 0.2f;
    void Update() override;
};
