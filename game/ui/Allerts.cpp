#include "game/ui/Allerts.h"

#include "game/modes/Achievements.h"
#include "game/profile/GameSettings.h"

void Allerts::speedAllert(float speed, const std::string&) {
    // The value the line shows, in the player's unit, is what the speed achievements compare.
    Achievements::SpeedShown(int(GameSettings::returnSpeedInUnits(speed)));
}
void Allerts::ChestMultiplier() {}
void Allerts::damageAllert() {}
void Allerts::ClearAll() {}
void Allerts::goldAllert() {}
void Allerts::nitroAllert() {}
