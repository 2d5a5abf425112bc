// The mystery box's price label: the store's price for its tier in the profile's currency (the
// tier's own figure, in dollars or euros); touching it does nothing.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"

class buyMB : public MenuButton {
    KV_COMPONENT(buyMB)
  public:
    kv::Handle<kv::TextMesh> price, promotionPrice;

    void Start() override;
    void OnTouch() override {}
    // Prices in cents, shown with two decimals and the profile's currency sign.
    void SetPrice(float price, float promotionPrice);
    static std::string PriceText(float cents);
};
