#include "game/camera/MainMenuCameraManager.h"

MainMenuCameraManager* MainMenuCameraManager::instance_ = nullptr;
