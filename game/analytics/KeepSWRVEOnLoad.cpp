#include "game/analytics/KeepSWRVEOnLoad.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/analytics/SWRVE_EventsManager.h"

bool KeepSWRVEOnLoad::objectCreated = false;

void KeepSWRVEOnLoad::Awake() {
    kv::Engine& e = kv::Engine::Current();
    if (objectCreated) {
        e.Destroy(&gameObject());
        return;
    }
    objectCreated = owner_ = true;
    e.DontDestroyOnLoad(&gameObject());
    sceneSub_ = e.OnSceneLoaded([](kv::Scene&) { SWRVE_EventsManager::SceneLoaded(); });
}

void KeepSWRVEOnLoad::OnDestroy() {
    if (!owner_) return;
    objectCreated = false;
    if (kv::Engine* e = kv::Engine::CurrentOrNull()) e->Unsubscribe(sceneSub_);
}

void KeepSWRVEOnLoad::Update() {
    if (owner_) SWRVE_EventsManager::Frame(kv::Time::realtimeSinceStartup());
}
