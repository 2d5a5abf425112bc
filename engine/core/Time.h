// The runtime's clocks, read by game code as Time::deltaTime() and so on.
//
// Time advances only when the Engine ticks a frame with the real step it is given, so tests and
// the headless runner control it exactly. Scaled values follow timeScale (0 freezes them);
// realtimeSinceStartup and unscaledDeltaTime do not. Inside FixedUpdate and physics callbacks
// deltaTime() is the fixed step.
#pragma once

namespace kv {

struct Clock {
    double time = 0;                   // scaled seconds since start
    double unscaledTime = 0;           // real seconds since start, from the steps given
    double fixedTime = 0;              // scaled time of the last physics step
    double sceneLoadTime = 0;          // scaled time when the active scene was loaded
    float deltaTime = 0;               // scaled step of this frame
    float unscaledDeltaTime = 0;       // real step of this frame (capped by maximumDeltaTime)
    float smoothDeltaTime = 0;         // deltaTime smoothed over recent frames
    float fixedDeltaTime = 0.02f;      // physics step, scaled seconds
    float maximumDeltaTime = 1.f / 3;  // a longer real step is cut to this
    float timeScale = 1;
    long long frameCount = 0;
    long long fixedStepCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float s);
    static float timeScale();
    static void setTimeScale(float s);
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float s);
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static float timeSinceLevelLoad();
    static long long frameCount();
};

}  // namespace kv
