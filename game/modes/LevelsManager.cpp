#include "game/modes/LevelsManager.h"

#include "engine/core/Engine.h"

bool LevelsManager::IsInMainMenu() {
    kv::Engine* e = kv::Engine::CurrentOrNull();
    return e && e->activeSceneName() == MainMenuName;
}
