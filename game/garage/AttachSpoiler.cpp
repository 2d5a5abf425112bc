#include "game/garage/AttachSpoiler.h"

void AttachSpoiler::setFromIndexFrontSpoiler(int) {}
void AttachSpoiler::setFromIndexRearSpoiler(int) {}
