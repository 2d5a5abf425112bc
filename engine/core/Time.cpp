/*
 * Answers Time's static calls from the current Engine's Clock, looked up again on each call. While
 * inFixedStep is set, deltaTime() and time() switch to the fixed-step values. Setters write into
 * that same Clock: the two step lengths ignore zero and negative values, while a negative time
 * scale becomes 0.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace kv {
namespace {
// Without an Engine, one static fallback clock answers, so reads give Clock's defaults until a
// setter changes them.
Clock& C() {
    static Clock none;
    Engine* e = Engine::CurrentOrNull();
    return e ? e->clock() : none;
}
}  // namespace

float Time::deltaTime() {
    return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::smoothDeltaTime() {
    return C().smoothDeltaTime;
}
float Time::fixedDeltaTime() {
    return C().fixedDeltaTime;
}
void Time::setFixedDeltaTime(float s) {
    if (s > 0) C().fixedDeltaTime = s;
}
float Time::timeScale() {
    return C().timeScale;
}
void Time::setTimeScale(float s) {
    C().timeScale = s < 0 ? 0 : s;
}
float Time::maximumDeltaTime() {
    return C().maximumDeltaTime;
}
void Time::setMaximumDeltaTime(float s) {
    if (s > 0) C().maximumDeltaTime = s;
}
float Time::time() {
    return float(C().inFixedStep ? C().fixedTime : C().time);
}
double Time::timeAsDouble() {
    return C().time;
}
float Time::unscaledTime() {
    return float(C().unscaledTime);
}
float Time::fixedTime() {
    return float(C().fixedTime);
}
float Time::realtimeSinceStartup() {
    return float(C().unscaledTime);
}
float Time::timeSinceLevelLoad() {
    return float(C().time - C().sceneLoadTime);
}
long long Time::frameCount() {
    return C().frameCount;
}

}  // namespace kv
