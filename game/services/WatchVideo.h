// The rewarded-video button: reports the touch, remembers the window to go back to, records
// the reward kind and shows a video for it (every kind, not only cash).
#pragma once

#include "engine/core/Object.h"
#include "game/player/MenuButton.h"

class WatchVideo : public MenuButton {
    KV_COMPONENT(WatchVideo)
  public:
    enum class WatchVideoButton { HEALTH = 0, FUEL_UP = 1, CASH = 2, NITRO = 3, SHIELD = 4 };
    WatchVideoButton type = WatchVideoButton::HEALTH;
    kv::Handle<kv::SceneObject> PreviousWindow;
    static long long dataTime;  // stored form of the last touch's date-time

    void OnTouch() override;
    using Touchable::OnTouch;
};
