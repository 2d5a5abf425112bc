// The autopilot's shopping between runs, as a player saving up would, with the keys and taps a
// player uses: in the abilities store ("A") the cheapest ability level it can pay for while
// keeping the price of a tank of fuel, again while it can; in the shop ("S") a full nitro tank
// and a shield; then, one visit in three, the garage ("G"), browsing to the cheapest car it can
// afford, else to the cheapest paint it can afford for the car it drives, and buying it ("B").
// Every move goes through the input layer a short while after the last, so the trip is
// recorded with the run and replays; what was bought is read off the profile (app/MenuPurchases).
#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace kv {
class Engine;
}

class AutopilotShop {
  public:
    explicit AutopilotShop(uint64_t seed) : rng_(seed ^ 0x5c5c5c5cULL) {}
    // Sets out on a trip; `Shopping()` stays true until it is over.
    void Plan();
    bool Shopping() const { return step_ != Step::Done; }
    void Cancel() { step_ = Step::Done; }
    // Makes the trip's next move, when one is due; only in the main menu.
    void BeforeFrame(kv::Engine& engine, float realStep);

  private:
    enum class Step { Done, OpenAbilities, Abilities, OpenShop, Packs, CloseShop, OpenGarage, Browse, Close };
    void Move(kv::Engine& engine);
    bool ChooseInGarage(kv::Engine& engine);

    kv::Rng rng_;
    Step step_ = Step::Done;
    float wait_ = 0;
    int moves_ = 0;  // moves in the current step, so a button that does nothing ends it
    int pack_ = 0;   // the next of the shop's packs to consider
    bool garage_ = false;
    bool paint_ = false;  // browsing paints, else cars
    int target_ = -1;
};
