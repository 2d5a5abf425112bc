// The in-run flow buttons: continue, pause, exit (saves the run, then the main menu or the rate-me
// window), restart (nothing more than the advert offer).
#pragma once

#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"

enum class GameplayFlowButtonType : int {
    ContinueGameplay = 0,
    Pause = 1,
    Exit = 2,
    Restart = 3,
    ExitHard = 4,
    ContinueGameplay_OrBack = 5,
};

class GameplayFlowButton : public MenuButton {
    KV_COMPONENT(GameplayFlowButton)
  public:
    GameplayFlowButtonType type = GameplayFlowButtonType::ContinueGameplay;
    kv::Handle<kv::TextMesh> text;  // the button's label (the first one on or under it when unset)

    void OnEnable() override;
    void OnTouch() override;

  private:
    kv::TextMesh* Label();
};
