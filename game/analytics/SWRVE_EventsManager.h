// The one wrapper through which the game reports events to the analytics service. Only the events
// called so far are declared, and they send nothing yet; the analytics subsystem completes it.
#pragma once

class SWRVE_EventsManager {
  public:
    // The player's health-pack count was set to 0.
    static void OutOfHealth();
};
