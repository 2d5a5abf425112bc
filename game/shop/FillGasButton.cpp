#include "game/shop/FillGasButton.h"

#include "game/analytics/SWRVE_EventsManager.h"
#include "game/profile/GameSettings.h"
#include "game/shop/ShopController.h"
#include "game/ui/GuiManager.h"

bool FillGasButton::first_free_gas = false;

void FillGasButton::Get() {
    GameSettings::BuyGas();
    if (GuiManager* g = GuiManager::instance()) g->ContinueGameplay();
}

void FillGasButton::OnTouch() {
    if (first_free_gas) {
        // The first refill of the profile is the free one; the next dry tank pays again.
        first_free_gas = false;
        SWRVE_EventsManager::GetFirstFreeGas();
        Get();
        return;
    }
    if (free) {
        Get();
        return;
    }
    // The charge and the full tank are saved together: a crash cannot keep one without the other.
    if (!ShopController::BuyWithCash(Price, [] { GameSettings::BuyGas(); })) {
        if (GuiManager* g = GuiManager::instance()) g->OpenWindow(g->needMoreGold.get(), previousMenu.get());
        return;
    }
    SWRVE_EventsManager::BuyGas();
    if (GuiManager* g = GuiManager::instance()) g->ContinueGameplay();
}
