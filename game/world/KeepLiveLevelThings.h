// Keeps the gameplay camera rig and its effects alive from scene to scene: the first level scene
// that holds one keeps it; the copies in later scenes remove themselves before anything can use
// them. After every scene load it wakes the managed objects (their IWakeUp) for a level and puts
// them to sleep in the main menu and the loading scene, where the menu music plays instead. It
// needs no menu: a level started straight from the command line wakes it too.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/util/SingletonBehaviour.h"

class KeepLiveLevelThings : public SingletonBehaviour<KeepLiveLevelThings> {
    KV_COMPONENT(KeepLiveLevelThings)
  public:
    static constexpr const char* LoadingSceneName = "loadingScene";

    std::vector<kv::Handle<kv::SceneObject>> ThingsToManage;  // each carries an IWakeUp component
    kv::Handle<kv::SceneObject> mainMenuSound;                // the menu music's object
    // The one kept alive; a later one removes itself while this is alive.
    static kv::Handle<KeepLiveLevelThings>& objectCreated();

    static KeepLiveLevelThings* instance() { return SingletonBehaviour<KeepLiveLevelThings>::instance(); }
    void Awake() override;
    void OnDestroy() override;

    void WakeUpForLevel();
    void SleepForLevel();
    void SleepForLoadingLevel();
    // What a scene load does: sleep in the menu and the loading scene, wake in a level.
    void SceneLoaded();

  private:
    void SetMusic(bool on);
    int subscription_ = 0;
};
