#include "game/ui/RepairPanel_Listener.h"

#include "engine/core/SceneObject.h"
#include "game/profile/GameSettings.h"

// A panel inside a window that was hidden at start has not subscribed yet when the window opens:
// it sets itself right away instead of showing the wrong face for a frame.
void RepairPanel_Listener::OnEnable() {
    OnUpdate();
}

void RepairPanel_Listener::OnUpdate() {
    bool hasPacks = GameSettings::health() > 0;
    bool on = hasPacks == Show;
    kv::SceneObject* target = panel ? panel.get() : &gameObject();
    if (target->activeSelf() != on) target->SetActive(on);
}
