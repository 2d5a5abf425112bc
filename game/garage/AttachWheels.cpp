#include "game/garage/AttachWheels.h"

void AttachWheels::TurnOnWidmo() {}
void AttachWheels::TurnOffWidmo() {}
void AttachWheels::setFromIndex(int) {}
