#include "game/ui/MainMenuControler.h"

void MainMenuControler::checkAchievements() {}

void MainMenuControler::Back() {}
