#include "game/analytics/SWRVE_EventsManager.h"

void SWRVE_EventsManager::OutOfHealth() {}
