/*
 * Brings the services up once, guarded by a flag that both `Stop` and `Reset` clear.
 */
#include "game/services/ServicesRuntime.h"

#include "engine/core/Engine.h"
#include "game/services/AdsScript.h"
#include "game/services/CallBacks.h"

namespace {
bool& Started() {
    static bool s = false;
    return s;
}
}  // namespace

void ServicesRuntime::Start() {
    if (Started()) return;
    Started() = true;
    AdsScript::Configure();
    if (kv::Engine* e = kv::Engine::CurrentOrNull()) {
        kv::SceneObject* o = e->CreateObject("services");
        // The object has to outlive scene loads, because a start adds its `CallBacks` only once.
        e->DontDestroyOnLoad(o);
        o->AddComponent<CallBacks>();
    }
}

void ServicesRuntime::Stop() {
    Started() = false;
}

void ServicesRuntime::Reset() {
    Started() = false;
    AdsScript::Reset();
    CallBacks::Reset();
}
