// Opens the stores: in the main menu the shop station (the booster packs and deals are sections of
// it), in a level the interface's more-gold or more-health window. The flags say which store is
// open; the menu's back clears them.
#pragma once

#include "engine/core/SceneObject.h"

class MorePacks {
  public:
    MorePacks() = delete;
    enum class StoreType { HEALTH = 0, GOLD = 1, BOOSTER_PACKS = 2, SMARTEST_DEALS = 3 };

    static bool ShopGoldOn, ShopHealthOn, MoreBoosterPacksOn, MoreSmartestDealsOn;

    static void TurnOnStore(StoreType type, kv::SceneObject* previousMenu);
    static void ShowMoreGold(kv::SceneObject* previousMenu);
    static void ShowMoreHealth(kv::SceneObject* previousMenu);
    static void ShowBoosterPacks(kv::SceneObject* previousMenu);
    static void ShowSmartestDeals(kv::SceneObject* previousMenu);
    static void ClearFlags();
};
