// Sends the player's attributes and stocks to the analytics service at the end of a level.
// Both updates are skipped until the analytics client is initialised and while the sending
// switch is off. Integers go in decimal, floats in their shortest form, booleans "True"/"False".
#pragma once

#include "game/util/SingletonBehaviour.h"

class SWRVE_Attributes_Manager : public SingletonBehaviour<SWRVE_Attributes_Manager> {
    KV_COMPONENT(SWRVE_Attributes_Manager)
  public:
    bool Inicialized = false;
    void Update() override;
    // The current level's statistics and the top reached levels.
    void UpdateUserAttributes();
    // "gold" (the last run's score, as the dashboards read it), "nitro", "shield", "health", "fuel".
    void UpdateUserCurrencies();

  private:
    bool Ready();
};
