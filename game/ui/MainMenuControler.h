// The main menu's controller. So far only its instance and the call that stores newly earned
// achievements exist; the main-menu subsystem completes it (and sets the instance at creation).
#pragma once

#include "engine/core/Component.h"

class MainMenuControler : public kv::Component {
  public:
    static MainMenuControler* instance() { return instance_; }
    // Writes every newly earned achievement to the store and empties the list.
    void checkAchievements();

  protected:
    static MainMenuControler* instance_;
};
