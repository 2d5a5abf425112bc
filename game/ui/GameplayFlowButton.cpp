/*
 * Turns a touch into a call on the interface manager, the pause switch or a scene load, chosen by
 * the button's type. The cases that break end in an advert offer, while ExitHard and
 * ContinueGameplay_OrBack return before it and do nothing. The label is looked up when first
 * needed and then kept in the handle.
 */
#include "game/ui/GameplayFlowButton.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/TimeManager.h"
#include "game/services/AdsScript.h"
#include "game/ui/GuiManager.h"
#include "game/ui/InLevelRunState.h"

kv::TextMesh* GameplayFlowButton::Label() {
    if (!text) text = GetComponentInChildren<kv::TextMesh>(true);
    return text.get();
}

void GameplayFlowButton::OnEnable() {
    if (type == GameplayFlowButtonType::Exit)
        if (kv::TextMesh* t = Label()) t->setText("Exit");
}

void GameplayFlowButton::OnTouch() {
    switch (type) {
        case GameplayFlowButtonType::ContinueGameplay:
            if (GuiManager* g = GuiManager::instance()) g->ContinueGameplay();
            break;
        case GameplayFlowButtonType::Pause:
            TimeManager::Pause::Switch();
            break;
        case GameplayFlowButtonType::Exit:
            if (kv::TextMesh* t = Label()) t->setText("Loading");
            // The pause ends before leaving; if the rate-me window opens below, ShowRateMe()
            // freezes the run again.
            TimeManager::Pause::TurnOff();
            InLevelRunState::Save();
            if (kv::PrefsStore::Instance().GetInt("isRatedGame", 0) != 0) {
                if (kv::Engine* e = kv::Engine::CurrentOrNull()) e->LoadScene(LevelsManager::MainMenuName);
            } else if (GuiManager* g = GuiManager::instance()) {
                g->ShowRateMe();
            }
            break;
        case GameplayFlowButtonType::Restart:
            break;
        case GameplayFlowButtonType::ExitHard:
        case GameplayFlowButtonType::ContinueGameplay_OrBack:
            return;
    }
    AdsScript::OfferAdvert();
}
