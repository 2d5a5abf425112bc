/*
 * Handles a touch on an in-run offer in a fixed order: store links first, then the check for room,
 * then the free grant, and last the paid one. Each path that gives goods, or finds no room for
 * them, returns to play, while a refused payment opens the need-more-gold window. The gui manager
 * may be absent, in which case the window steps are skipped.
 */
#include "game/shop/UpsellButtonInLevel.h"

#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/shop/GetPack.h"
#include "game/shop/ShopController.h"
#include "game/ui/GuiManager.h"

void UpsellButtonInLevel::Grant() {
    if (type == UpsellType::SHILED) {
        GameSettings::shield(GameSettings::shield() + 1);
    } else if (type == UpsellType::NITRO) {
        if (PlayerManager* p = PlayerManager::instance()) p->Nitro.addNitro(10000);
    }
}

bool UpsellButtonInLevel::Full() const {
    if (type == UpsellType::SHILED) return GameSettings::shield() >= GetPack::ShieldCap;
    if (type == UpsellType::NITRO) {
        PlayerManager* p = PlayerManager::instance();
        return p && p->Nitro.getNitro() >= float(p->Nitro.boostCapacity);
    }
    // Store links hold no goods, so they are never full.
    return false;
}

void UpsellButtonInLevel::Consume() {
    Grant();
    if (GuiManager* g = GuiManager::instance()) g->ContinueGameplay();
}

void UpsellButtonInLevel::OnTouch() {
    GuiManager* g = GuiManager::instance();
    if (type == UpsellType::HEALTH || type == UpsellType::CASH) {
        if (g)
            g->OpenWindow(type == UpsellType::HEALTH ? g->moreHealth.get() : g->moreGold.get(),
                          previousMenu.get());
        return;
    }
    // A full store (or five shields) has nothing to sell: back to the road without a charge.
    if (Full()) {
        if (g) g->ContinueGameplay();
        return;
    }
    if (free) {
        Consume();
        return;
    }
    // The grant is handed over as a callback, so charging and granting stay one operation, and the
    // result tells which way to go.
    if (!ShopController::BuyWithCash(price, [this] { Grant(); })) {
        if (g) g->OpenWindow(g->needMoreGold.get(), previousMenu.get());
        return;
    }
    if (g) g->ContinueGameplay();
}
