// The autopilot's visits to the garage between runs: now and then (one visit in three) it buys
// the cheapest car it can afford, else the cheapest paint it can afford for the car it drives,
// through the garage's own buy panel, so long headless runs exercise the purchases. What it
// bought is listed for the run's summary ("car:<name>", "paint:<car>/<paint>").
#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace kv {
class Engine;
}

// Returns true when something was bought. Does nothing outside a scene with a garage.
bool ShopInTheGarage(kv::Rng& rng, std::vector<std::string>& bought);

// A run this long (game seconds) is ended by the player, banking its cash, to go shopping: the
// autopilot rarely wrecks for good, so without breaks a long run would never see the garage.
constexpr float GarageBreakSeconds = 900.f;
// Saves the run and loads the menu.
void LeaveTheRunForTheGarage(kv::Engine& engine);
