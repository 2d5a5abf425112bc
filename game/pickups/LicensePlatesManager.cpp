#include "game/pickups/LicensePlatesManager.h"

LicensePlatesManager* LicensePlatesManager::instance_ = nullptr;

void LicensePlatesManager::GetPlatesForType(LicensePlateEnum) {}
void LicensePlatesManager::GetForStars(int) {}
