#include "game/modes/TimeManager.h"

#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/ui/InLevelRunState.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

namespace {
void SetCameraPause(bool paused) {
    if (GameplayCameraManager* c = GameplayCameraManager::instance()) c->pause = paused;
}
}  // namespace

bool TimeManager::Pause::_lock = false;
bool TimeManager::Pause::_pause = false;

float TimeManager::RealDeltaTime() {
    TimeManager* t = instance();
    if (!t) return kv::Time::unscaledDeltaTime();
    // Readers earlier in the frame than the clock's own update still get this frame's step.
    t->Step();
    return t->deltaTime;
}

void TimeManager::Awake() {
    SetInstance(this);
    TotalTimeSpendedInInapp = kv::PrefsStore::Instance().GetFloat(TotalTimeKey, 0);
    LargeDeltaTimeBucket = 0;
    time0 = kv::Time::realtimeSinceStartup();
}

void TimeManager::Step() {
    long long frame = kv::Time::frameCount();
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    float now = kv::Time::realtimeSinceStartup();
    deltaTime = now - time0;
    if (deltaTime < 0) deltaTime = 0;
    LargeDeltaTimeBucket += deltaTime;
    if (LargeDeltaTimeBucket > 1) {
        TotalTimeSpendedInInapp += LargeDeltaTimeBucket;
        LargeDeltaTimeBucket = 0;
        // Kept in the store as it grows: a phone may end the game without closing the scene.
        kv::PrefsStore::Instance().SetFloat(TotalTimeKey, TotalTimeSpendedInInapp);
    }
    time0 = now;
}

void TimeManager::Update() {
    Step();
}

void TimeManager::OnDisable() {
    // A pause routine cut short by the scene closing must not leave the next run unpausable.
    Pause::_lock = false;
}

void TimeManager::OnDestroy() {
    kv::PrefsStore::Instance().SetFloat(TotalTimeKey, TotalTimeSpendedInInapp);
    if (Stored().get() == this) ClearInstance();
}

kv::Routine TimeManager::RunPauseCorutine() {
    Pause::_lock = true;
    kv::Time::setTimeScale(0.1f);
    co_await kv::WaitForSeconds(0.005f);
    Pause::_lock = false;
    // Continued within the wait (the way back to play sets the time scale to 1): the run is back on
    // and must not be frozen behind no window.
    if (kv::Time::timeScale() >= 1) co_return;
    kv::Time::setTimeScale(0);
    SetCameraPause(true);
}

void TimeManager::Pause::Switch() {
    if (InLevelRunState::Killed() || _lock) return;
    if (_pause) {
        TurnOff();
        return;
    }
    _Menu_LeveL_EventDispatcher::RunEvent(MenuLeveLEventHandlerType::PAUSE_MENU);
    if (TimeManager* t = instance()) t->StartCoroutine("RunPauseCorutine", t->RunPauseCorutine());
}

void TimeManager::Pause::TurnOff() {
    if (_lock) return;
    SetCameraPause(false);
    _Menu_LeveL_EventDispatcher::RunEvent(MenuLeveLEventHandlerType::CONTINUE_GAMEPLAY);
    kv::Time::setTimeScale(1);
}
