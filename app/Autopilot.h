// The autopilot of --autoplay: before each frame it reads the road ahead of the car and steers
// with the player's own commands (lane changes away from traffic and bosses, nitro on clear
// road, a continue when it has packs), so a headless run lasts minutes.
#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace kv {
class Engine;
}

class Autopilot {
public:
    explicit Autopilot(uint64_t seed) : rng_(seed ^ 0xa5a5a5a5ULL) {}
    void BeforeFrame(kv::Engine& engine);

private:
    kv::Rng rng_;
    float cooldown_ = 0;
};
