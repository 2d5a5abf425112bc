// The run clock: a real-time step that ignores the time scale (countdowns and menu animations
// keep moving while a window freezes the run), the total time spent in the game kept under
// "ttsinapp", and the pause of a run (Pause::Switch from the pause button, Pause::TurnOff from the
// resume and exit buttons).
//
// The first step is measured from the clock's creation, not from the start of the process: a
// clock made by each level scene would otherwise count the whole time since launch again. The
// total is written to the store each time it grows, and when the clock is destroyed.
#pragma once

#include "engine/core/Routine.h"
#include "game/util/SingletonBehaviour.h"

class TimeManager : public SingletonBehaviour<TimeManager> {
    KV_COMPONENT(TimeManager)
  public:
    static constexpr const char* TotalTimeKey = "ttsinapp";

    float time0 = 0;
    float deltaTime = 0;
    float TotalTimeSpendedInInapp = 0;
    float LargeDeltaTimeBucket = 0;

    // The real-time step of this frame: the clock's when there is one, else the runtime's own.
    static float RealDeltaTime();

    class Pause {
      public:
        static bool _lock;   // a pause is being entered
        static bool _pause;  // never set by the game: the pause button does not toggle
        static void Switch();
        static void TurnOff();
    };

    kv::Routine RunPauseCorutine();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Step();
    long long lastFrame_ = -1;
};
