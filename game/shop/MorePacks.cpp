/*
 * The four Show functions share one path: TurnOnStore sets the flags and opens a screen, then the
 * caller reports the visit to analytics. A ShopMenu, when one exists, takes the request; otherwise
 * the GuiManager gets it. The flags are static, so they outlive the screen that was opened and
 * need ClearFlags to go off together.
 */
#include "game/shop/MorePacks.h"

#include "game/analytics/SWRVE_EventsManager.h"
#include "game/shop/ShopMenu.h"
#include "game/ui/GuiManager.h"

bool MorePacks::ShopGoldOn = false;
bool MorePacks::ShopHealthOn = false;
bool MorePacks::MoreBoosterPacksOn = false;
bool MorePacks::MoreSmartestDealsOn = false;

void MorePacks::TurnOnStore(StoreType type, kv::SceneObject* previousMenu) {
    // Each flag is assigned, not just raised, so switching from one store to another leaves
    // exactly one of the four true.
    ShopGoldOn = type == StoreType::GOLD;
    ShopHealthOn = type == StoreType::HEALTH;
    MoreBoosterPacksOn = type == StoreType::BOOSTER_PACKS;
    MoreSmartestDealsOn = type == StoreType::SMARTEST_DEALS;
    if (ShopMenu* m = ShopMenu::instance()) {
        m->Open(ShopMenu::Station::Shop);
        // Returning here keeps the level windows closed when the shop station has been opened;
        // `previousMenu` plays no part on this path.
        return;
    }
    if (GuiManager* g = GuiManager::instance()) {
        if (type == StoreType::GOLD) g->OpenWindow(g->moreGold.get(), previousMenu);
        if (type == StoreType::HEALTH) g->OpenWindow(g->moreHealth.get(), previousMenu);
    }
}

void MorePacks::ShowMoreGold(kv::SceneObject* p) {
    TurnOnStore(StoreType::GOLD, p);
    SWRVE_EventsManager::EnterToStore("gold_store");
}
void MorePacks::ShowMoreHealth(kv::SceneObject* p) {
    TurnOnStore(StoreType::HEALTH, p);
    SWRVE_EventsManager::EnterToStore("health_store");
}
void MorePacks::ShowBoosterPacks(kv::SceneObject* p) {
    TurnOnStore(StoreType::BOOSTER_PACKS, p);
    SWRVE_EventsManager::EnterToStore("booster_packs");
}
void MorePacks::ShowSmartestDeals(kv::SceneObject* p) {
    TurnOnStore(StoreType::SMARTEST_DEALS, p);
    SWRVE_EventsManager::EnterToStore("smartest_deals");
}

void MorePacks::ClearFlags() {
    ShopGoldOn = ShopHealthOn = MoreBoosterPacksOn = MoreSmartestDealsOn = false;
}
