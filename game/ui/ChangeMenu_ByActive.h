// A button that opens another window of the interface manager, remembering the window it came
// from; it can stop or restart a countdown on the way (the save-me countdown waits while the
// player is in a store).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/player/MenuButton.h"

class TimeCount;

class ChangeMenu_ByActive : public MenuButton {
    KV_COMPONENT(ChangeMenu_ByActive)
  public:
    kv::Handle<kv::SceneObject> Menu;
    kv::Handle<kv::SceneObject> parent;
    kv::Handle<TimeCount> timeCount;
    bool StopTimeCount = false;
    bool WakeUpTimeCount = false;

    void OnTouch() override;
};
