#include "game/ui/Allerts.h"

void Allerts::speedAllert(float, const std::string&) {}
void Allerts::ChestMultiplier() {}
void Allerts::ClearAll() {}
void Allerts::goldAllert() {}
void Allerts::nitroAllert() {}
void Allerts::damageAllert() {}
