/*
 * Feeds key presses and taps into the input layer. A tap is aimed by projecting the button through
 * each enabled dispatcher's camera until one would really hit it.
 */
#include "app/AutopilotInput.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/player/MirvakInputManager.h"
#include "game/player/Touchable.h"

void AutopilotPressKey(kv::KeyCode k) {
    kv::Input::InjectKey(k, true);
    kv::Input::InjectKey(k, false);
}

bool AutopilotTap(kv::Engine& engine, Touchable* button) {
    if (!button) return false;
    for (MirvakInputManager* d : engine.FindObjectsOfType<MirvakInputManager>()) {
        kv::Camera* cam = d->GetComponent<kv::Camera>();
        if (!cam || !d->enabled()) continue;
        kv::Vec3 p = cam->WorldToScreenPoint(button->transform().position());
        // A depth of zero or less means the button is not in front of this camera.
        if (p.z <= 0) continue;
        // Another object on top would take the touch, so the dispatcher must name this very
        // button.
        if (d->FindTarget({p.x, p.y, 10.f}) != button) continue;
        kv::Input::InjectTap({p.x, p.y});
        return true;
    }
    kv::Log::Warning("Autopilot", "no touch reaches the button on " + button->gameObject().name +
                                      "; pressed directly (the run will not replay exactly)");
    button->OnTouch();
    button->OnTouchEnd();
    // False here still means the button was pressed, just not through input.
    return false;
}
