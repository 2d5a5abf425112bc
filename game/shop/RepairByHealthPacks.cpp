#include "game/shop/RepairByHealthPacks.h"

#include "game/analytics/SWRVE_EventsManager.h"
#include "game/modes/LevelsManager.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/GuiManager.h"

void RepairByHealthPacks::OnTouch() {
    // A wrecked career run cannot go on, so a pack paid there would buy nothing.
    if (Level* l = LevelsManager::currentLevel(); l && l->type == Level::LevelType::career) return;
    GuiManager* g = GuiManager::instance();
    // With no pack to pay, the repair is not given away: the health store opens instead.
    if (GameSettings::health() < 1) {
        if (g) g->OpenWindow(g->moreHealth.get(), g->currentPanel.get());
        return;
    }
    SWRVE_EventsManager::RepairAfterRoadblock();
    if (PlayerManager* p = PlayerManager::instance()) p->Respawn();
    GameSettings::health(GameSettings::health() - 1);
    // Saved at once under both of the count's keys, or the next start would hand the pack back.
    GameSettings::Save();
    if (g) g->ContinueGameplay();
}
