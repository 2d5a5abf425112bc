// An in-level panel shown by the health-pack count: with `Show` set it is up while the player has
// packs, without it while the player has none.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/ui/Hard_Menu_Event_Listener.h"

class RepairPanel_Listener : public Hard_Menu_Event_Listener {
    KV_COMPONENT(RepairPanel_Listener)
  public:
    RepairPanel_Listener() { id = 1; }
    bool Show = true;
    // The panel shown or hidden; this object when unset. Set it when the listener sits on a
    // parent that stays active, so that it keeps following the count while the panel is hidden.
    kv::Handle<kv::SceneObject> panel;

    void OnEnable() override;
    void OnUpdate() override;
};
