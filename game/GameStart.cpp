/*
 * Brings up sound, analytics and services, then picks the first scene; quitting saves the settings
 * before it stops analytics and services.
 */
#include "game/GameStart.h"

#include "engine/core/Engine.h"
#include "game/analytics/AnalyticsClient.h"
#include "game/modes/Level.h"
#include "game/modes/LevelsManager.h"
#include "game/profile/GameSettings.h"
#include "game/services/ServicesRuntime.h"
#include "game/sound/GameSounds.h"
#include "game/world/WorldManager.h"

void GameStart::Seed(uint64_t seed) {
    WorldManager::SeedRand(seed);
}

bool GameStart::Begin(const std::string& levelFlag, std::string& error) {
    kv::Engine& e = kv::Engine::Current();
    GameSounds::Ensure(e);
    AnalyticsRuntime::Start();
    ServicesRuntime::Start();
    // A level flag bypasses the scene list entirely, and its failure is reported without falling
    // back to the menu.
    if (!levelFlag.empty()) return Level::RunFromCommandLine(levelFlag, error);
    // The first scene that exists decides the outcome: absent ones are skipped, but one that
    // exists and fails to load ends the start with an error.
    for (const char* first : {"splash", "main_menu", "level_fast_road"}) {
        if (!e.HasScene(first)) continue;
        if (e.LoadSceneNow(first)) return true;
        error = std::string("the scene '") + first + "' could not be loaded (see the log)";
        return false;
    }
    error = "no start scene (main_menu or level_fast_road) was found under content/scenes";
    return false;
}

void GameStart::OnQuit() {
    GameSettings::Save();
    AnalyticsRuntime::Stop();
    ServicesRuntime::Stop();
}
