#include "game/garage/CarPaintChange.h"

void CarPaintChange::TurnOnWidmo() {}
void CarPaintChange::TurnOfWidmo() {}
void CarPaintChange::setFromIndex(int) {}
