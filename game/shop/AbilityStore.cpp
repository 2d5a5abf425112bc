/*
 * Reads and raises the abilities held in the game settings, keeping no copy of its own. The public
 * methods look an index up through `At`, which logs a bad one and gives null.
 */
#include "game/shop/AbilityStore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/profile/GameSettings.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopScreens.h"

namespace {
Ability* At(int index) {
    auto& a = GameSettings::abilities();
    if (index < 0 || index >= int(a.size())) {
        kv::Log::Warning("AbilityStore", "no ability at index " + std::to_string(index));
        return nullptr;
    }
    return &a[size_t(index)];
}
}  // namespace

AbilityStore::PanelTexts AbilityStore::Panel(int index) {
    PanelTexts t;
    Ability* a = At(index);
    if (!a) return t;
    t.name = a->name;
    t.stringA = a->stringA();
    t.stringB = a->stringB();
    // Levels count from 0 and the cap keeps the last one in range: with a count of 5, level 0
    // lights one star and level 5 still lights five.
    t.stars = std::min(a->level, a->count() - 1) + 1;
    if (!a->isMax()) {
        t.priceSymbol = true;
        t.price = std::to_string(a->priceNext());
    }
    return t;
}

int AbilityStore::PriceNext(int index) {
    Ability* a = At(index);
    return a && !a->isMax() ? a->priceNext() : 0;
}

bool AbilityStore::Buy(int index) {
    Ability* a = At(index);
    if (!a || a->isMax()) return false;
    // The level goes up inside the purchase callback, so it belongs to the charge.
    if (!ShopController::BuyWithCash(a->priceNext(), [a] { a->getNext(); })) {
        ShopScreens::NeedMoreCash("ability_" + std::to_string(index));
        return false;
    }
    return true;
}

int AbilityStore::Value(int index) {
    Ability* a = At(index);
    return a ? a->currentVal() : 0;
}
