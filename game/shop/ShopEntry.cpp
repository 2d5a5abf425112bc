/*
 * Sums a product's reward list into one amount per kind, then grants those amounts and reports the
 * sale.
 */
#include "game/shop/ShopEntry.h"

#include "engine/prefs/PrefsStore.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/profile/DateTime.h"
#include "game/shop/OnConsumeMethods.h"
#include "game/shop/ShopController.h"

namespace Shop {

// The loop reads the member, since r has been moved from. Repeated names add up, and an unknown
// name stays in the list without counting.
ShopEntry::ShopEntry(int t, std::string ti, Rewards r, std::optional<Promotion> p)
    : tier(t), title(std::move(ti)), rewards(std::move(r)), promotion(std::move(p)) {
    for (auto& [name, amount] : rewards) {
        if (name == "gold")
            gold += amount;
        else if (name == "mystery")
            mystery += amount;
        else if (name == "health")
            health += amount;
        else if (name == "double coin")
            doublecoin += amount;
        else if (name == "keys")
            keys += amount;
    }
}

// v1_gold_safe grants 250000 gold, then Health(0 + 10) for its keys, and reports BuyGold, since
// the report looks at health alone. smart_deal has no gold, so it ends in the health report.
void ShopEntry::Perform() const {
    kv::PrefsStore::Instance().SetString("DontBuyFor", DateTime::Now().ToStoredText());
    if (doublecoin == 1) OnConsumeMethods::DoubleCoin();
    if (gold > 0) OnConsumeMethods::Buy(gold);
    if (mystery == 1) OnConsumeMethods::MysteryBox();
    // The keys the big gold packs promise are the packs that pay for a continue.
    if (health + keys > 0) OnConsumeMethods::Health(health + keys);
    SWRVE_EventsManager::DontBuyForReport();
    if (gold > 0) {
        if (health > 0) {
            SWRVE_EventsManager::BuyComboPack();
            return;
        }
        SWRVE_EventsManager::BuyGold();
    }
    if (health > 0) SWRVE_EventsManager::BuyHealth_HardCurrency(ShopController::last_bought_item());
}

}  // namespace Shop
