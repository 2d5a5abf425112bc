// A run's way into its gold or health store window, with the window to come back to.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/player/MenuButton.h"

enum class GoToStoreButtonInLevel_Type : int { GOLD = 0, HP = 1 };

class GoToStoreButtonInLevel : public MenuButton {
    KV_COMPONENT(GoToStoreButtonInLevel)
  public:
    GoToStoreButtonInLevel_Type type = GoToStoreButtonInLevel_Type::GOLD;
    kv::Handle<kv::SceneObject> previousMenu;
    void OnTouch() override;
};
