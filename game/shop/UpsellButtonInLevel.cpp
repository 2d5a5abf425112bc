#include "game/shop/UpsellButtonInLevel.h"

#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/GuiManager.h"

void UpsellButtonInLevel::Consume() {
    if (type == UpsellType::SHILED) {
        GameSettings::shield(GameSettings::shield() + 1);
    } else if (type == UpsellType::NITRO) {
        if (PlayerManager* p = PlayerManager::instance()) p->Nitro.addNitro(10000);
    }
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
    if (free) {
        Consume();
        return;
    }
    if (GameSettings::Cash() < price) {
        if (g) g->OpenWindow(g->needMoreGold.get(), previousMenu.get());
        return;
    }
    Consume();
    GameSettings::Cash(GameSettings::Cash() - price);
}
