// What a shop button sells: the catalogue product, its texts and the day's promotion.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "game/profile/DateTime.h"
#include "game/shop/ShopEntry.h"

struct ShopItemAddon;

struct ShopItem {
    enum class Products : int { SaveMe = 0, Gold = 1, Secret = 2, Double = 3, HealthPack = 4 };

    Products product = Products::Gold;
    std::string remoteName;
    std::optional<Shop::ShopEntry::Promotion> promotion;
    std::vector<ShopItemAddon> addons;
    kv::Handle<kv::TextMesh> valueText, priceText, promotionPriceText, promotionTimer, title;
    std::string price;  // the amount part of the store's price text
    float price_float = 0;
    std::string currency;  // the rest of it: "$", " €"
    bool promotionOn = false;
    bool checkValueTextNull = true;
    bool checkTimerTextNull = true;

    // The id to ask the store for: the promotional product while the promotion is on.
    std::string remoteProduct() const { return promotionOn ? remoteName + "_sp50" : remoteName; }
    // False (and logged) when a promotion is set up without what it needs to show.
    bool CheckIntegrity(const std::string& objectName) const;
    // Switches the promotion on for the day (or when all are forced on).
    void Init(const DateTime& today, bool forceAll);

    // Whether a promotion with these settings runs on the given day of the year (1-366).
    static bool PromotionDay(const Shop::ShopEntry::Promotion& p, int dayOfYear);
    static int DayOfYear(const DateTime& t);
    // Time left of the promotion day, "13h 59m 59s " (never 60m or 60s).
    static std::string Countdown(const DateTime& now);
};

struct ShopItemAddon {
    ShopItem::Products product = ShopItem::Products::Gold;
    int amount = 0;
};
