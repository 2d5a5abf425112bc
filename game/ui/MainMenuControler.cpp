#include "game/ui/MainMenuControler.h"

void MainMenuControler::checkAchievements() {}
