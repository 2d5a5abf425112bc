/*
 * Holds the product catalogue in static maps and resolves store ids against it. The gold packs and
 * the other products are merged once into a single map; CatalogueId reduces a store id to a key of
 * that map, and Find turns the key into an entry. The maps are built on first use and are const,
 * so references and pointers into them stay valid.
 */
#include "game/shop/ShopDictionaries.h"

using Shop::ShopEntry;

const ShopDictionaries::Map& ShopDictionaries::onPurchaseV1() {
    static const Map m = {
        {"v1_pocket_change", ShopEntry(2, "Pocket Change", {{"gold", 30000}})},
        {"v1_gold_stack", ShopEntry(3, "Gold Stack", {{"gold", 50000}})},
        {"v1_trunk_full_of_gold", ShopEntry(5, "Trunk Full Of Gold", {{"gold", 125000}})},
        {"v1_gold_safe", ShopEntry(10, "Gold Safe", {{"gold", 250000}, {"keys", 10}})},
        {"v1_gold_trailer", ShopEntry(20, "Gold Trailer", {{"gold", 500000}, {"keys", 30}, {"mystery", 1}})},
        {"v1_gold_vault", ShopEntry(48, "Gold Vault", {{"gold", 1000000}, {"keys", 100}, {"mystery", 1}})},
    };
    return m;
}

const ShopDictionaries::Map& ShopDictionaries::onPurchaseAllVersions() {
    static const Map m = {
        {"double_1", ShopEntry(6, "Double Coin", {{"double coin", 1}})},
        {"mb", ShopEntry(12, "Mystery Box", {{"mystery", 1}})},
        {"smart_deal", ShopEntry(18, "Smart Deal", {{"mystery", 1}, {"health", 15}, {"double coin", 1}})},
        {"remove_ads", ShopEntry(4, "Remove Ads From Game", {{"health", 1}})},
        {"hp_1", ShopEntry(3, "A Few Lives", {{"health", 8}})},
        {"hp_2", ShopEntry(5, "Mini Bonus", {{"health", 20}})},
        {"hp_3", ShopEntry(10, "Big Bonus", {{"health", 50}})},
    };
    return m;
}

const ShopDictionaries::Map& ShopDictionaries::shopDictionary_ForCurrentVersion() {
    static const Map m = [] {
        Map all = onPurchaseAllVersions();
        // emplace keeps an entry already there, so on a shared id the one from
        // onPurchaseAllVersions would win.
        for (auto& [id, e] : onPurchaseV1()) all.emplace(id, e);
        return all;
    }();
    return m;
}

// An exact match comes first, then one suffix is cut: "hp_1_sp50" gives "hp_1", but
// "hp_1_sp50_sp50" leaves "hp_1_sp50", which is no key, and returns empty.
std::string ShopDictionaries::CatalogueId(const std::string& productId) {
    const Map& all = shopDictionary_ForCurrentVersion();
    if (all.count(productId)) return productId;
    const std::string suffix = PromotionSuffix;
    if (productId.size() > suffix.size() &&
        productId.compare(productId.size() - suffix.size(), suffix.size(), suffix) == 0) {
        std::string base = productId.substr(0, productId.size() - suffix.size());
        if (all.count(base)) return base;
    }
    return "";
}

const ShopEntry* ShopDictionaries::Find(const std::string& productId) {
    std::string id = CatalogueId(productId);
    if (id.empty()) return nullptr;
    // at() cannot throw here, because CatalogueId returned a key of this same map.
    return &shopDictionary_ForCurrentVersion().at(id);
}
