// A menu listener (event id 9) that shows whether the next tank of fuel is free or costs cash.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/ui/Menu_Event_Listener.h"

class TankGas : public Menu_Event_Listener {
    KV_COMPONENT(TankGas)
  public:
    static constexpr int ListenerId = 9;
    TankGas() { id = ListenerId; }
    TankGas(const TankGas& o) = default;

    bool free = true;
    kv::Handle<kv::SceneObject> Free;
    kv::Handle<kv::SceneObject> ForCash;

    // Copies the profile's free-gas flag and shows the matching face.
    void OnUpdate() override;
    void UpdateMenu() { OnUpdate(); }
};
