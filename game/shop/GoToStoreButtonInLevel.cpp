/*
 * A touch picks the gold or health window by `type` and hands over `previousMenu` as the way back;
 * without a GuiManager it does nothing.
 */
#include "game/shop/GoToStoreButtonInLevel.h"

#include "game/ui/GuiManager.h"

void GoToStoreButtonInLevel::OnTouch() {
    GuiManager* g = GuiManager::instance();
    if (!g) return;
    g->OpenWindow(type == GoToStoreButtonInLevel_Type::GOLD ? g->moreGold.get() : g->moreHealth.get(),
                  previousMenu.get());
}
