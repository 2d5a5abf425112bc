// Turns a roadside prop about the world up axis every physics step, `speed` degrees per second:
// in place, or around `center` (its position orbits and its facing turns with it).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class RotateThis : public kv::Component {
    KV_COMPONENT(RotateThis)
  public:
    float speed = 20;
    kv::Handle<kv::SceneObject> center;
    void FixedUpdate() override;
};
