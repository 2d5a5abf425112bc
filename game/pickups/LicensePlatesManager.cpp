#include "game/pickups/LicensePlatesManager.h"

void LicensePlatesManager::GetPlatesForType(LicensePlateEnum) {}
void LicensePlatesManager::GetForStars(int) {}
