#include "game/ui/MainMenuControler.h"

MainMenuControler* MainMenuControler::instance_ = nullptr;

void MainMenuControler::checkAchievements() {}
