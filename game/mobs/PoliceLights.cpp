/*
 * Derives both lamps from the shared game clock, so light bars with equal periods blink in step.
 */
#include "game/mobs/PoliceLights.h"

#include <cmath>

#include "engine/core/Time.h"

void PoliceLights::Update() {
    const bool redOn = std::fmod(kv::Time::time(), 2 * period) < period;
    if (kv::SceneObject* r = red.get(); r && r->activeSelf() != redOn) r->SetActive(redOn);
    if (kv::SceneObject* b = blue.get(); b && b->activeSelf() == redOn) b->SetActive(!redOn);
}
