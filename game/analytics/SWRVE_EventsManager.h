// The one wrapper through which the game reports events to the analytics service. Only the events
// called so far are declared, and they send nothing yet; the analytics subsystem completes it.
#pragma once

#include <string>

class SWRVE_EventsManager {
  public:
    // The player's health-pack count was set to 0.
    static void OutOfHealth();
    // A level run starts.
    static void LevelBegins();
    // What the player did after a road block ("restart", "run_another_level", ...).
    static void ActionAfterRoadBlock(const std::string& name);
    // A level run ends.
    static void LevelEnds(bool success);
    // The steering scheme was switched (true for swipes).
    static void Controls(bool swipe);
    // The repair button was touched with no health pack left.
    static void OutOfHealth_WhenPlayer_TryTo_Fix();
    // An interface event ("RateSystem" when the rate window opens).
    static void UiEvent(const std::string& name);
    // The run state: the car was wrecked; no health pack left to continue; out of fuel.
    static void Crash();
    static void OutOfHealthToContinue();
    static void OutOfGas();
    static void OutOfGasFirstTime();
    // The tutorial's steps: 0 it starts, 1 its middle, 2 it ends.
    static void Tutorial(int step);
};
