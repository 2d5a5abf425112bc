/*
 * Runs the splash on two tracks that meet in Update. StartSync loads the next scene with
 * activation held back, while Update advances the clock, picks the texts, moves the light and
 * releases the scene once both the clock and the load are far enough. loadOp is the link between
 * them and is empty before the load starts and after it fails.
 */
#include "game/modes/SPLASH.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"

namespace {
// A held load reports exactly 0.9 when ready; allow for rounding in the report.
constexpr float kReady = 0.9f - 1e-4f;
}  // namespace

float& SPLASH::progress() {
    static float p = 0;
    return p;
}

void SPLASH::Awake() {
    kv::Screen::setSleepTimeout(kv::SleepTimeout::NeverSleep);
}

// Called every frame, so it touches the object only when its state really changes.
void SPLASH::Show(kv::Handle<kv::SceneObject>& o, bool show) {
    if (kv::SceneObject* s = o.get())
        if (s->activeSelf() != show) s->SetActive(show);
}

void SPLASH::Start() {
    time = 0;
    progress() = 0;
    Show(first_text, true);
    Show(second_text, false);
    Show(loading_text, false);
    // The splash's clock runs on scaled time, so a time scale of 0 left from earlier would freeze
    // it.
    kv::Time::setTimeScale(1);
    StartCoroutine("StartSync", StartSync());
}

kv::Routine SPLASH::StartSync() {
    // One frame first, so the splash is on screen before the menu is built beside it.
    co_await kv::NextFrame();
    loadOp = engine().LoadSceneAsync(nextScene);
    // Set before the coroutine first waits on the load, so the scene can't replace the splash
    // early.
    loadOp->allowSceneActivation = false;
    if (loadOp->failed) {
        kv::Log::Error("SPLASH", "the scene '" + nextScene + "' could not be loaded; the splash stays");
        // With loadOp empty, Update never reaches the release step.
        loadOp.reset();
        co_return;
    }
    std::shared_ptr<kv::AsyncOperation> op = loadOp;
    while (!op->isDone) co_await kv::NextFrame();
}

void SPLASH::Update() {
    // At 0.6 seconds per unit, a 0.03 s frame adds 0.05. A zero or negative phaseSeconds jumps 6
    // units in one frame, past the text phases, instead of dividing by zero.
    const float step = phaseSeconds > 0 ? kv::Time::deltaTime() / phaseSeconds : 6.f;
    time += step;
    if (time < 2) {
        Show(first_text, true);
        Show(second_text, false);
        Show(loading_text, false);
    } else if (time < 4) {
        Show(first_text, false);
        Show(second_text, true);
        Show(loading_text, false);
    } else if (time < 6 || (loadOp && !loadOp->allowSceneActivation)) {
        Show(first_text, false);
        Show(second_text, true);
        Show(loading_text, true);
    }
    if (kv::SceneObject* l = light.get()) {
        // A circle of radius 15 around (0, 14, -15). With 3.14 for pi, one turn takes 2 units of
        // time.
        l->transform().setPosition({-15 * std::sin(time * 3.14f), 14, 15 * std::cos(time * 3.14f) - 15});
        l->transform().LookAt(lightTarget);
    }
    if (time > 4 && loadOp) {
        progress() = loadOp->progress;
        if (loadOp->progress >= kReady) loadOp->allowSceneActivation = true;
    }
}
