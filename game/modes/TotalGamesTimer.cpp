/*
 * Tests the total once, in Start: with `timer` 20, 19 hides and 20 stays.
 */
#include "game/modes/TotalGamesTimer.h"

#include "engine/core/SceneObject.h"
#include "game/profile/GameSettings.h"

void TotalGamesTimer::Start() {
    if (GameSettings::totalGames() < timer) gameObject().SetActive(false);
}
