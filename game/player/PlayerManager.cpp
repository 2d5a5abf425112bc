#include "game/player/PlayerManager.h"

PlayerManager* PlayerManager::instance_ = nullptr;

void PlayerManager::Respawn() {}
