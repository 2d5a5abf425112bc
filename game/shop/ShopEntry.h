// One product of the shop's catalogue: its price tier, title and what buying it grants.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/shop/Tiers.h"

namespace Shop {

class ShopEntry {
  public:
    struct Promotion {
        int promotionDay = 0;
        std::vector<int> promotionIntervals{5, 10};
    };
    using Rewards = std::vector<std::pair<std::string, int>>;

    int tier = 0;
    std::string title;
    int gold = 0, mystery = 0, health = 0, doublecoin = 0, keys = 0;
    Rewards rewards;
    std::optional<Promotion> promotion;

    ShopEntry() = default;
    // Rewards named "gold", "mystery", "health", "double coin" and "keys" add to their amounts.
    ShopEntry(int tier, std::string title, Rewards rewards, std::optional<Promotion> promotion = {});

    DolarEuro price() const { return Tiers::Find(tier); }
    int GoldAmount() const { return gold; }
    int HealthAmount() const { return health; }
    int MysteryAmount() const { return mystery; }
    int DoubleCoin() const { return doublecoin; }
    int KeysAmount() const { return keys; }

    // Grants the product to the profile and saves it (one save point).
    void Perform() const;
};

}  // namespace Shop
