// The autopilot's visits to the garage between runs: now and then (one visit in three) it buys
// the cheapest car it can afford, else the cheapest paint it can afford for the car it drives,
// through the garage's own buy panel, so long headless runs exercise the purchases. What it
// bought is listed for the run's summary ("car:<name>", "paint:<car>/<paint>").
#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"

// Returns true when something was bought. Does nothing outside a scene with a garage.
bool ShopInTheGarage(kv::Rng& rng, std::vector<std::string>& bought);
