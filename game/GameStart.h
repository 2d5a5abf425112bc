// What the executable asks of the game at start and at quit.
#pragma once

#include <cstdint>
#include <string>

class GameStart {
  public:
    // Seeds the game's own generators (the road and traffic generator).
    static void Seed(uint64_t seed);
    // Starts the first scene (the profile loads itself on first use): the level named on the command line
    // ("endless:0" ... "career:2", through the loading scene), else the splash (which brings the
    // main menu), else the main menu, else the first endless level. False with a reason when nothing can
    // start.
    static bool Begin(const std::string& levelFlag, std::string& error);
    // Saves the profile before the process ends.
    static void OnQuit();
};
