/*
 * Awake claims a static handle and subscribes to scene loads; SceneLoaded then sorts each scene
 * into menu, loading scene or level and switches the managed objects and the menu music in
 * opposite directions. A duplicate leaves Awake before subscribing, so it never reacts to a load.
 */
#include "game/world/KeepLiveLevelThings.h"

#include "engine/core/Engine.h"
#include "game/camera/IWakeUp.h"
#include "game/modes/LevelsManager.h"

namespace {
template <class F>
void EachWakeUp(const std::vector<kv::Handle<kv::SceneObject>>& things, F&& f) {
    for (const auto& h : things) {
        kv::SceneObject* o = h.get();
        if (!o) continue;
        for (const auto& c : o->components())
            if (auto* w = dynamic_cast<IWakeUp*>(c.get())) {
                f(*w);
                // One call per object: a second IWakeUp on the same object is not reached.
                break;
            }
    }
}
}  // namespace

kv::Handle<KeepLiveLevelThings>& KeepLiveLevelThings::objectCreated() {
    static kv::Handle<KeepLiveLevelThings> kept;
    return kept;
}

void KeepLiveLevelThings::Awake() {
    if (KeepLiveLevelThings* kept = objectCreated().get(); kept && kept != this) {
        // Switched off first so that nothing under it wakes up in the moment before it goes.
        gameObject().SetActive(false);
        engine().Destroy(&gameObject());
        return;
    }
    objectCreated() = this;
    SetInstance(this);
    engine().DontDestroyOnLoad(&gameObject());
    // The engine reports the scene being built too, once all of it has been created.
    subscription_ = engine().OnSceneLoaded([this](kv::Scene&) { SceneLoaded(); });
}

void KeepLiveLevelThings::OnDestroy() {
    // 0 means no subscription, as in a duplicate. The callback captures this, so it must not
    // outlive the component.
    if (subscription_) engine().Unsubscribe(subscription_);
    subscription_ = 0;
    // A duplicate being destroyed must leave the kept one's handle alone.
    if (objectCreated().get() == this) objectCreated().reset();
}

// Whatever is neither the menu nor LoadingSceneName counts as a level, so another kind of quiet
// scene needs its own branch.
void KeepLiveLevelThings::SceneLoaded() {
    if (LevelsManager::LoadedSceneIsMainMenu())
        SleepForLevel();
    else if (engine().activeSceneName() == LoadingSceneName)
        SleepForLoadingLevel();
    else
        WakeUpForLevel();
}

void KeepLiveLevelThings::WakeUpForLevel() {
    EachWakeUp(ThingsToManage, [](IWakeUp& w) { w.WakeUp(); });
    SetMusic(false);
}

void KeepLiveLevelThings::SleepForLevel() {
    EachWakeUp(ThingsToManage, [](IWakeUp& w) { w.Sleep(); });
    SetMusic(true);
}

void KeepLiveLevelThings::SleepForLoadingLevel() {
    SleepForLevel();
}

void KeepLiveLevelThings::SetMusic(bool on) {
    if (kv::SceneObject* m = mainMenuSound.get()) m->SetActive(on);
}
