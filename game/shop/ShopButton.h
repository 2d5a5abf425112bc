// A real-money product on a store screen: title, value and the store's localised price, a daily
// promotion with its countdown, view and touch statistics, and the purchase through the shop's
// billing provider.
#pragma once

#include <string>

#include "game/player/MenuButton.h"
#include "game/profile/DateTime.h"
#include "game/shop/ShopEntry.h"
#include "game/shop/ShopItem.h"
#include "game/shop/VisibilityCheck.h"

class ShopButton : public MenuButton {
    KV_COMPONENT(ShopButton)
  public:
    ShopItem shopItem;
    DateTime timeSpan;
    bool PureOffer = false;
    bool priceSet = false;
    VisibilityCheck visibilityCheck;
    Shop::ShopEntry shopEntry;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTouch() override;

    void ChangePrice(const std::string& price);
    void InitialChangePrice(const std::string& price);
    void InitialChangePromotionPrice(const std::string& price);

    // The amount and the currency of a store price text: "1,99" and " €" of "1,99 €".
    static std::string ParsePricePart(const std::string& text);
    static std::string ParseCurrencyPart(const std::string& text);
};
