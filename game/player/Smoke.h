// The wrecked-engine smoke of a car. So far only the smoke object that the run start switches
// off exists; the power-ups and extras subsystem completes the class.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class Smoke : public kv::Component {
    KV_COMPONENT(Smoke)
  public:
    kv::Handle<kv::SceneObject> smoke;
};
