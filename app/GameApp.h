// The korvane executable's runner: builds the engine with its modules, opens the profile,
// starts the first scene and runs frames in a window or headless, then reports the run.
//
// One frame of the game is Engine::Tick (its order is written in engine/core/Engine.h); around
// it the runner paces the window, flushes the profile store, takes the screenshot and, with
// --autoplay, lets the autopilot steer before the frame.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "app/Options.h"

// The moment the process started (the first call fixes it; main makes that call first).
std::chrono::steady_clock::time_point ProcessStart();

// Exit statuses of Run besides 0 (the run ended as asked), 1 (it could not start or report) and
// 128 + N (stopped by signal N): the run stood still and was ended.
constexpr int kExitStoodStill = 3;

class GameApp {
  public:
    explicit GameApp(Options options);
    ~GameApp();
    // Returns the process exit code: Start, then Frame until it returns false, then Finish.
    int Run();
    // The same run in three steps, for a host that calls one frame at a time (the web page's
    // main loop). Start returns false, with the exit code in `status`, when the run cannot start.
    bool Start(int& status);
    // One frame; false once the run is over (frames, time, quit or a stop signal).
    bool Frame();
    // The run's end: the save, the replay and the summary. Returns the exit code.
    int Finish();
    // Called after every frame with its number and the real seconds Engine::Tick took.
    void SetFrameObserver(std::function<void(long long frame, double tickSeconds)> fn) {
        observer_ = std::move(fn);
    }

  private:
    struct Impl;
    Options options_;
    std::function<void(long long, double)> observer_;
    std::unique_ptr<Impl> impl_;
};
