#include "game/ui/Allerts.h"

void Allerts::speedAllert(float, const std::string&) {}
void Allerts::ChestMultiplier() {}
void Allerts::damageAllert() {}
void Allerts::ClearAll() {}
void Allerts::goldAllert() {}
void Allerts::nitroAllert() {}
