// The main menu's camera manager; its presence tells that the main menu is loaded. Only the
// instance lookup exists so far; the menu-camera subsystem completes the class.
#pragma once

#include "engine/core/Component.h"

class MainMenuCameraManager : public kv::Component {
  public:
    static MainMenuCameraManager* instance() { return instance_; }

  protected:
    static MainMenuCameraManager* instance_;
};
