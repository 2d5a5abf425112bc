#include "game/player/PlayerManager.h"

void PlayerManager::Respawn() {}
