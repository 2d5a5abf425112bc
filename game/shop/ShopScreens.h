// Where the shop's buttons send the player when a purchase needs another screen: the
// need-more-cash screen of the main menu, and the stores. The main menu plugs its screens in;
// without them the request is only remembered (the last one is kept for tests and logs).
#pragma once

#include <functional>
#include <string>

class ShopScreens {
  public:
    ShopScreens() = delete;
    enum class StoreType { HEALTH = 0, GOLD = 1, BOOSTER_PACKS = 2, SMARTEST_DEALS = 3 };

    static void NeedMoreCash(const std::string& action);
    static void OpenStore(StoreType type);
    static void SetNeedMoreCash(std::function<void(const std::string&)> f);
    static void SetOpenStore(std::function<void(StoreType)> f);
    static const std::string& LastNeedMoreCash();
    static int LastStore();  // -1 when none was asked for
    static void Reset();
};
