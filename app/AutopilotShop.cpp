#include "app/AutopilotShop.h"

#include "engine/core/Log.h"
#include "game/profile/GameSettings.h"
#include "game/shop/AbilityStore.h"
#include "game/shop/FillGasButton.h"
#include "game/shop/GetPack.h"

namespace {
long long g_spent = 0;
std::vector<std::string> g_items;

// Fuel for the next dry tank stays in the pocket.
constexpr int kReserve = FillGasButton::Price;

void Bought(int cashBefore, const std::string& what) {
    g_spent += cashBefore - GameSettings::Cash();
    g_items.push_back(what);
}
}  // namespace

int AutopilotShop::SpendBetweenRuns() {
    int bought = 0;
    for (;;) {
        int best = -1;
        for (int i = 0; i < AbilityStore::Count; ++i) {
            int price = AbilityStore::PriceNext(i);
            if (price > 0 && GameSettings::Cash() - price >= kReserve &&
                (best < 0 || price < AbilityStore::PriceNext(best)))
                best = i;
        }
        if (best < 0) break;
        int before = GameSettings::Cash();
        if (!AbilityStore::Buy(best)) break;
        const Ability& a = GameSettings::abilities()[size_t(best)];
        Bought(before, a.name + " " + std::to_string(a.level + 1));
        ++bought;
    }
    GetPack pack;
    for (PackTypeForCoins type : {PackTypeForCoins::BOOST, PackTypeForCoins::SHIELD}) {
        int price = type == PackTypeForCoins::BOOST ? GetPack::BoostPrice : GetPack::ShieldPrice;
        if (GameSettings::Cash() - price < kReserve) continue;
        pack.type = type;
        int before = GameSettings::Cash();
        if (pack.Press() == "success") {
            Bought(before, type == PackTypeForCoins::BOOST ? "nitro" : "shield");
            ++bought;
        }
    }
    if (GameSettings::Cash() < 0) kv::Log::Error("AutopilotShop", "cash below zero after shopping");
    return bought;
}

long long AutopilotShop::CashSpent() {
    return g_spent;
}

const std::vector<std::string>& AutopilotShop::ItemsBought() {
    return g_items;
}

void AutopilotShop::Reset() {
    g_spent = 0;
    g_items.clear();
}
