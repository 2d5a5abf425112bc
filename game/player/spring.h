// Pulls a loose body part toward an anchor object (an antenna, a dangling ornament).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class spring : public kv::Component {
    KV_COMPONENT(spring)
  public:
    kv::Handle<kv::SceneObject> atach;
    void Start() override;
    void Update() override;
};
