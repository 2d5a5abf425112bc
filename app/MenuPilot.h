// The autopilot's hands in the main menu. It reads the menu as a player would and taps the
// buttons a player would tap, through the touch input, a second apart: it moves through the
// notification screens, goes to the endless levels, chooses one of the open levels at random and
// presses play. Anywhere else in the menu it goes back.
#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace kv {
class Engine;
class SceneObject;
}  // namespace kv

class MenuPilot {
  public:
    explicit MenuPilot(uint64_t seed) : rng_(seed ^ 0x3c3c3c3cULL) {}
    // `realStep` is the step the runner is about to give the frame.
    void BeforeFrame(kv::Engine& engine, float realStep);
    // Taps the middle of an object on screen; false when it is not on screen.
    static bool Tap(kv::Engine& engine, kv::SceneObject* target);
    // The menu is on its home station with no notification screen up: free to use.
    static bool AtHome();

  private:
    void Act(kv::Engine& engine);
    kv::Rng rng_;
    float wait_ = 0;
    int target_ = -1;  // the endless level it goes for
};
