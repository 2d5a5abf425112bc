#include "game/pickups/GenerateChests.h"

bool GenerateChests::generateOnlyGold = false;
