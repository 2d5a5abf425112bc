// The korvane executable's runner: builds the engine with its modules, opens the profile,
// starts the first scene and runs frames in a window or headless, then reports the run.
//
// One frame of the game is Engine::Tick (its order is written in engine/core/Engine.h); around
// it the runner paces the window, flushes the profile store, takes the screenshot and, with
// --autoplay, lets the autopilot steer before the frame.
#pragma once

#include <memory>

#include "app/Options.h"

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();
    // Returns the process exit code.
    int Run();

private:
    struct Impl;
    Options options_;
    std::unique_ptr<Impl> impl_;
};
