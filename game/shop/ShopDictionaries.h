// The shop's catalogue by product id: the gold packs, the other products, and both together.
#pragma once

#include <map>
#include <string>

#include "game/shop/ShopEntry.h"

class ShopDictionaries {
  public:
    ShopDictionaries() = delete;
    using Map = std::map<std::string, Shop::ShopEntry>;
    static const Map& onPurchaseV1();
    static const Map& onPurchaseAllVersions();
    static const Map& shopDictionary_ForCurrentVersion();
    // The entry for an id, or null. A promotional id (base id + "_sp50") finds its base product.
    static const Shop::ShopEntry* Find(const std::string& productId);
    // The catalogue id a store id stands for: the base id of a promotional one; empty if none.
    static std::string CatalogueId(const std::string& productId);
    static constexpr const char* PromotionSuffix = "_sp50";
};
