// The main menu's controller. So far only its instance and the call that stores newly earned
// achievements exist; the main-menu subsystem completes it (and sets the instance at creation).
#pragma once

#include "engine/core/Component.h"
#include "game/util/SingletonBehaviour.h"

class MainMenuControler : public kv::Component, public OwnInstance<MainMenuControler> {
  public:
    static MainMenuControler* instance() { return Get(); }
    // Writes every newly earned achievement to the store and empties the list.
    void checkAchievements();
    // Goes back one screen in the menu's history.
    void Back();
};
