/*
 * Handles a press on a pack button: nitro and shield are bought here for cash, while the other
 * kinds open a store page. The returned text tells the caller "success" or "failure" of a
 * purchase, and is empty when none was tried.
 */
#include "game/shop/GetPack.h"

#include "game/analytics/SWRVE_EventsManager.h"
#include "game/profile/GameSettings.h"
#include "game/shop/MorePacks.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopScreens.h"

std::string GetPack::Press() {
    switch (type) {
        case PackTypeForCoins::BOOST: {
            int cap = GameSettings::abilities()[GameSettings::NitroCapacityAbility].currentVal();
            // Already full: leave before the purchase, so no cash is taken for nothing.
            if (GameSettings::nitro() >= cap) return "";
            // Fills up to the capacity for one fixed price, however much is missing.
            if (ShopController::BuyWithCash(BoostPrice, [cap] { GameSettings::nitro(cap); })) {
                SWRVE_EventsManager::BuyPowerup("nitro", false);
                return "success";
            }
            ShopScreens::NeedMoreCash("add_nitro_clicked");
            return "failure";
        }
        case PackTypeForCoins::SHIELD: {
            if (GameSettings::shield() >= ShieldCap) return "";
            // Shields are sold singly, and the check above keeps the count from passing
            // `ShieldCap` through this button.
            if (ShopController::BuyWithCash(ShieldPrice,
                                            [] { GameSettings::shield(GameSettings::shield() + 1); })) {
                SWRVE_EventsManager::BuyPowerup("shield", false);
                return "success";
            }
            ShopScreens::NeedMoreCash("add_shield_clicked");
            return "failure";
        }
        case PackTypeForCoins::GOOLD:
            ShopScreens::OpenStore(ShopScreens::StoreType::GOLD);
            break;
        case PackTypeForCoins::HEALTH:
            ShopScreens::OpenStore(ShopScreens::StoreType::HEALTH);
            break;
        case PackTypeForCoins::BOOSTER_PACKS:
            ShopScreens::OpenStore(ShopScreens::StoreType::BOOSTER_PACKS);
            break;
        case PackTypeForCoins::SMARTEST_DEALS:
            ShopScreens::OpenStore(ShopScreens::StoreType::SMARTEST_DEALS);
            break;
    }
    return "";
}
