// The player's side of a run. So far only what the keys counter reads and calls exists; the
// run-state subsystem completes the class (and sets the instance at creation).
#pragma once

#include "engine/core/Component.h"

class PlayerManager : public kv::Component {
  public:
    static PlayerManager* instance() { return instance_; }

    // Wrecks suffered in this run in endless play.
    int number_of_saveMeUsed = 0;
    // Grants the waiting continue after a wreck.
    void Respawn();

  protected:
    static PlayerManager* instance_;
};
