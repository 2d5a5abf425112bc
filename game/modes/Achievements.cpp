#include "game/modes/Achievements.h"

void Achievements::checkAndSet(int) {}
