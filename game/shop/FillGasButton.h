// The gas-fill windows' refill button: free the first time (once) and when `free`, else 500 cash
// (the need-more-gold window opens when the player has less).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/player/MenuButton.h"

class FillGasButton : public MenuButton {
    KV_COMPONENT(FillGasButton)
  public:
    static constexpr int Price = 500;
    static bool first_free_gas;
    bool free = false;
    kv::Handle<kv::SceneObject> previousMenu;

    void Get();
    void OnTouch() override;
};
