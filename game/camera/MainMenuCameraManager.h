// The main menu's camera manager; its presence tells that the main menu is loaded. Only the
// class exists so far; the menu-camera subsystem completes it.
#pragma once

#include "game/util/SingletonBehaviour.h"

class MainMenuCameraManager : public SingletonBehaviour<MainMenuCameraManager> {};
