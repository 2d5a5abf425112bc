#include "game/ui/BackButton.h"

#include "engine/core/Engine.h"
#include "game/modes/LevelsManager.h"
#include "game/ui/GuiManager.h"
#include "game/ui/InLevelRunState.h"
#include "game/ui/MainMenuControler.h"

void BackButton::OnEnable() {
    if (GuiManager* g = GuiManager::instance()) g->SetupBackButton(this);
    if (isExitFromGame)
        if (kv::TextMesh* t = btnText.get()) t->setText("Exit");
}

void BackButton::OnTouch() {
    // Going back is no choice worth an advertisement: the scene is asked without one.
    if (LevelsManager::LoadedSceneIsMainMenu()) {
        if (MainMenuControler* m = MainMenuControler::instance()) m->Back();
        return;
    }
    GuiManager* g = GuiManager::instance();
    if (backToGame) {
        if (g) g->ContinueGameplay();
    } else if (isExitFromGame) {
        // Leaving by this button keeps the run's cash, score and run count, as the flow button does.
        InLevelRunState::Save();
        GuiManager::FastUnPause();
        if (kv::Engine* e = kv::Engine::CurrentOrNull()) e->LoadScene(LevelsManager::MainMenuName);
    } else if (backToGameIfAlive && !InLevelRunState::Killed()) {
        if (g) g->ContinueGameplay();
    } else if (g) {
        g->Back(backMenu.get());
    }
}
