// What the executable asks of the game at start and at quit.
#pragma once

#include <cstdint>
#include <string>

class GameStart {
public:
    // Seeds the game's own generators (the road and traffic generator).
    static void Seed(uint64_t seed);
    // The scene to load first: the level named on the command line ("endless:0" ... "career:2"),
    // else the main menu, else the first endless level. Empty with an error when it can't start.
    static std::string FirstScene(const std::string& levelFlag, std::string& error);
    // Saves what the profile holds before the process ends.
    static void OnQuit();
};
