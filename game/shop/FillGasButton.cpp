#include "game/shop/FillGasButton.h"

#include "game/analytics/SWRVE_EventsManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/GuiManager.h"

bool FillGasButton::first_free_gas = false;

void FillGasButton::Get() {
    GameSettings::BuyGas();
    if (GuiManager* g = GuiManager::instance()) g->ContinueGameplay();
}

void FillGasButton::OnTouch() {
    if (first_free_gas || free) {
        if (first_free_gas) SWRVE_EventsManager::GetFirstFreeGas();
        Get();
        return;
    }
    if (GameSettings::Cash() < Price) {
        if (GuiManager* g = GuiManager::instance()) g->OpenWindow(g->needMoreGold.get(), previousMenu.get());
        return;
    }
    SWRVE_EventsManager::BuyGas();
    Get();
    GameSettings::Cash(GameSettings::Cash() - Price);
}
