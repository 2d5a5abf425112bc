// A cash-priced pack of the menus: a full nitro tank for 500, one more shield for 1000 (up to
// five), or the way into one of the stores.
#pragma once

#include <string>

#include "game/player/MenuButton.h"

enum class PackTypeForCoins : int {
    BOOST = 1,
    GOOLD = 2,
    HEALTH = 3,
    SHIELD = 4,
    BOOSTER_PACKS = 5,
    SMARTEST_DEALS = 6
};

class GetPack : public MenuButton {
    KV_COMPONENT(GetPack)
  public:
    static constexpr int BoostPrice = 500;
    static constexpr int ShieldPrice = 1000;
    // Shields the player can hold; a purchase that would pass it is not offered.
    static constexpr int ShieldCap = 5;

    PackTypeForCoins type = PackTypeForCoins::BOOST;

    // "success", "failure", or "" when nothing was for sale (a full tank, five shields, a store).
    std::string Press();
    void OnTouch() override { Press(); }
};
