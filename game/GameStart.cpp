#include "game/GameStart.h"

#include "engine/core/Engine.h"

void GameStart::Seed(uint64_t seed) { (void)seed; }

std::string GameStart::FirstScene(const std::string& levelFlag, std::string& error) {
    kv::Engine& e = kv::Engine::Current();
    if (!levelFlag.empty()) {
        error = "levels cannot be chosen yet";
        return {};
    }
    if (e.HasScene("main_menu")) return "main_menu";
    if (e.HasScene("level_fast_road")) return "level_fast_road";
    error = "no start scene (main_menu or level_fast_road) was found under content/scenes";
    return {};
}

void GameStart::OnQuit() {}
