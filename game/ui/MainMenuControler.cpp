#include "game/ui/MainMenuControler.h"

#include "game/modes/Achievements.h"

void MainMenuControler::checkAchievements() {
    Achievements::SaveNewAchievements();
}

void MainMenuControler::Back() {}
