/*
 * Awake looks the object's name up in a static map of handles and either yields to the live holder
 * or takes the slot.
 */
#include "game/world/KeepContainerOnLoad.h"

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace {
std::map<std::string, kv::Handle<kv::SceneObject>>& Kept() {
    static std::map<std::string, kv::Handle<kv::SceneObject>> kept;
    return kept;
}
}  // namespace

void KeepContainerOnLoad::Awake() {
    kv::Handle<kv::SceneObject>& slot = Kept()[gameObject().name];
    if (kv::SceneObject* kept = slot.get(); kept && kept != &gameObject() && !kept->isDestroying()) {
        gameObject().SetActive(false);
        engine().Destroy(&gameObject());
        return;
    }
    // Reached when the slot is new, or its object is gone or being destroyed.
    slot = &gameObject();
    engine().DontDestroyOnLoad(&gameObject());
}

void KeepContainerOnLoad::Reset() {
    Kept().clear();
}
