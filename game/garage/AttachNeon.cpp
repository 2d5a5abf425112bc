#include "game/garage/AttachNeon.h"

void AttachNeon::setFromIndex(int) {}
