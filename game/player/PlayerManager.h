// The player's side of a run. So far only what the keys counter reads and calls exists; the
// run-state subsystem completes the class.
#pragma once

#include "game/util/SingletonBehaviour.h"

class PlayerManager : public SingletonBehaviour<PlayerManager> {
  public:
    // Wrecks suffered in this run in endless play.
    int number_of_saveMeUsed = 0;
    // Grants the waiting continue after a wreck.
    void Respawn();
};
