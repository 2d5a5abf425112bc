// A menu listener that shows whether the next tank of fuel is free or costs cash.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class TankGas : public kv::Component {
    KV_COMPONENT(TankGas)
  public:
    static constexpr int ListenerId = 9;
    int id = ListenerId;
    bool free = true;
    kv::Handle<kv::SceneObject> Free;
    kv::Handle<kv::SceneObject> ForCash;
    // The interface's menu update: copies the profile's free-gas flag and shows its face.
    void UpdateMenu();
    void Awake() override;
};
