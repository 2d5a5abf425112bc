// Places the car body's centre of mass at the average of some marker points (plus an offset
// along the car's forward axis), expressed in the body's own space.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class CarCenterOfMass : public kv::Component {
    KV_COMPONENT(CarCenterOfMass)
  public:
    std::vector<kv::Handle<kv::SceneObject>> points;
    float centerOffset = 0;
    void Start() override;
    // Applies the points now (the garage calls it after changing centerOffset).
    void Apply();
};
