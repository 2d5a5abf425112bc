// The light bar of a police car: its red and blue halves take turns, so a player sees the police
// coming in the mirror of the camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class PoliceLights : public kv::Component {
    KV_COMPONENT(PoliceLights)
  public:
    PoliceLights() = default;
    PoliceLights(const PoliceLights& o) : kv::Component(o), red(o.red), blue(o.blue), period(o.period) {}
    kv::Handle<kv::SceneObject> red, blue;
    float period = 0.3f;
    void Update() override;
};
