// The in-run upsell of the out-of-nitro and out-of-shields windows: a shield or a full nitro
// store for cash (or free), or the way to the gold or health store. Nothing is charged when
// there is no room for what it sells.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/player/MenuButton.h"

enum class UpsellType : int { SHILED = 0, NITRO = 1, CASH = 2, HEALTH = 3 };

class UpsellButtonInLevel : public MenuButton {
    KV_COMPONENT(UpsellButtonInLevel)
  public:
    bool free = false;
    kv::Handle<kv::SceneObject> previousMenu;
    int price = 500;
    UpsellType type = UpsellType::NITRO;

    // Grants the goods and returns to play.
    void Consume();
    // The store is full: nitro at the run's capacity, or shields at the cap of the menu's pack.
    bool Full() const;
    void OnTouch() override;

  private:
    void Grant();
};
