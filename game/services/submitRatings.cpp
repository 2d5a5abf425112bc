#include "game/services/submitRatings.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "game/modes/LevelsManager.h"
#include "game/ui/GuiManager.h"

void submitRatings::OnTouch() {
    if (!isHideBtn) kv::PrefsStore::Instance().SetInt("isRatedGame", 1);
    GuiManager::FastUnPause();
    if (kv::Engine* e = kv::Engine::CurrentOrNull()) e->LoadScene(LevelsManager::MainMenuName);
}
