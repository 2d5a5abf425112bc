/*
 * Awake marks its own object persistent before it looks for a namesake, and skips objects already
 * being destroyed, so one on its way out cannot displace this one.
 */
#include "game/world/DontDestroiIt.h"

#include "engine/core/Engine.h"

void DontDestroiIt::Awake() {
    engine().DontDestroyOnLoad(&gameObject());
    for (DontDestroiIt* other : engine().FindObjectsOfType<DontDestroiIt>(true)) {
        if (other == this || other->gameObject().isDestroying()) continue;
        if (other->gameObject().name == gameObject().name) {
            engine().Destroy(&gameObject());
            return;
        }
    }
}
