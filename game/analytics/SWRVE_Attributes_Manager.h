// Sends the player's attributes and stocks to the analytics service. So far only the two updates
// a level end asks for exist and they send nothing; the analytics subsystem completes the class.
#pragma once

#include "game/util/SingletonBehaviour.h"

class SWRVE_Attributes_Manager : public SingletonBehaviour<SWRVE_Attributes_Manager> {
    KV_COMPONENT(SWRVE_Attributes_Manager)
  public:
    bool Inicialized = false;
    void UpdateUserAttributes();
    void UpdateUserCurrencies();
};
