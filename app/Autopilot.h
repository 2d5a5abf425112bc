// The autopilot of --autoplay: before each frame it reads the road ahead of the car and steers
// with the player's own commands, pressed through the input layer (app/AutopilotInput.h): lane
// changes away from traffic and bosses, nitro on open road.
// When a window stops the run it answers it as a player would, pressing only buttons the window
// shows: a continue through the repair button while there are health packs, a refill it can pay
// for (or a free one), the wait for the free tank when it cannot pay, declining offers, going
// back, and else leaving for the menu, from where it starts the level again, so a headless run
// lasts as long as it is asked to. With no level named it plays from the main menu instead: the
// menu pilot goes through the post-run screens, chooses a level and presses play as a player
// would.
// After a few minutes of driving it leaves the run itself, through the pause button and Exit. It
// waits out the splash, and follows the tutorial's cards with the inputs they ask for.
// Before the first run and after each one it goes shopping in the menu with the keys and taps
// a player uses (app/AutopilotShop.h): abilities, packs and now and then the garage.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/AutopilotShop.h"
#include "app/MenuPilot.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"

namespace kv {
class Engine;
class SceneObject;
}  // namespace kv

class Autopilot {
  public:
    // An empty `level` plays from the main menu.
    Autopilot(uint64_t seed, std::string level)
        : rng_(seed ^ 0xa5a5a5a5ULL), level_(std::move(level)), menu_(seed), shop_(seed) {}
    // `realStep` is the step the runner is about to give the frame.
    void BeforeFrame(kv::Engine& engine, float realStep);
    int restarts() const { return restarts_; }

  private:
    void Steer();
    // Gives the input the tutorial's card asks for; true when it steered this frame.
    bool FollowTutorial(float realStep);
    enum class Answer { Pressed, Waiting, Nothing };
    Answer AnswerWindow(kv::SceneObject* window);
    void AddHazards(const kv::Vec3& carPos, std::array<float, 4>& clear, std::array<bool, 4>& beside);
    bool SeekChests(const std::array<float, 4>& clear, const std::array<bool, 4>& beside, int lane);

    kv::Rng rng_;
    std::string level_;
    float cooldown_ = 0;
    float windowTime_ = 0;  // real seconds the current window has been up
    float menuTime_ = 0;    // real seconds spent outside a level
    float homeTime_ = 0;    // real seconds the menu has been free to use
    const void* lastWindow_ = nullptr;
    int answers_ = 0;  // answers given to the current window
    int presses_ = 0;  // buttons pressed since the car last drove
    bool stuckWarned_ = false;
    int restarts_ = 0;
    kv::Engine* engine_ = nullptr;
    bool shopPending_ = true;  // the cash banked so far is still to be spent
    bool inRun_ = false;       // in a level since the last shopping
    MenuPilot menu_;
    AutopilotShop shop_;
    float driven_ = 0;  // real seconds driven in this run, windows not counted
    bool leaving_ = false;
    int tutorialStep_ = -1;
    float tutorialRead_ = 0;  // real seconds the current tutorial step has been up
};
