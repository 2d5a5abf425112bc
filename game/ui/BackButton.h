// The back button of menus and in-level windows. In a level it continues the run (backToGame),
// leaves the run for the main menu (isExitFromGame, saving the run first), continues when the car
// is alive (backToGameIfAlive), or returns to the window it came from (backMenu, which the
// interface manager sets when the button is shown). In the main menu it goes back one screen.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"

class BackButton : public MenuButton {
    KV_COMPONENT(BackButton)
  public:
    bool isExitFromGame = false;
    bool backToGame = false;
    bool backToGameIfAlive = false;
    kv::Handle<kv::SceneObject> backMenu;
    kv::Handle<kv::TextMesh> btnText;

    void OnEnable() override;
    void OnTouch() override;
};
