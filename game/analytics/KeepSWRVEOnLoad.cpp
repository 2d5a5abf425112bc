/*
 * Keeps one analytics object alive across scene loads and gives the static analytics classes their
 * per-frame and per-scene calls. Awake decides which instance is the owner; in an instance that is
 * not, the other methods do nothing.
 */
#include "game/analytics/KeepSWRVEOnLoad.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/analytics/AnalyticsClient.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/analytics/SWRVE_MessageListener.h"
#include "game/analytics/SWRVE_Resources_Listener.h"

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
    // If a duplicate gets this call, clearing the flag here would let another instance become
    // owner while the first still lives.
    if (!owner_) return;
    objectCreated = false;
    if (kv::Engine* e = kv::Engine::CurrentOrNull()) e->Unsubscribe(sceneSub_);
}

void KeepSWRVEOnLoad::Update() {
    if (!owner_) return;
    SWRVE_EventsManager::Frame(kv::Time::realtimeSinceStartup());
    bool ready = AnalyticsRuntime::Client().isInitialised();
    if (ready) SWRVE_MessageListener::Inicialized = true;
    SWRVE_Resources_Listener::Frame(ready);
}
