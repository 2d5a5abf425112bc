/*
 * Trigger callbacks turn overlaps into the flags isSmth and isPlayer, after Ignored has dropped
 * other sensors and the PowerUp layer.
 */
#include "game/player/Sensor.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

namespace {
int LayerNamed(const char* name) {
    return kv::Layers::NameToLayer(name);
}
}  // namespace

bool Sensor::Ignored(const kv::Collider& other) const {
    const kv::SceneObject& o = other.gameObject();
    return o.CompareTag("Sensor") || o.layer == LayerNamed("PowerUp");
}

// A MAIN sensor waits for OnTriggerStay, which sets both flags together.
void Sensor::OnTriggerEnter(kv::Collider& other) {
    if (Ignored(other)) return;
    if (myType != SensorType::MAIN) isSmth = true;
}

void Sensor::OnTriggerStay(kv::Collider& other) {
    if (Ignored(other)) return;
    isPlayer = other.gameObject().layer == LayerNamed("Car");
    isSmth = true;
}

void Sensor::OnTriggerExit(kv::Collider& other) {
    if (Ignored(other)) return;
    if (other.gameObject().layer == LayerNamed("Car")) isPlayer = false;
    // Cleared even if another collider is still inside; the next OnTriggerStay for that one sets
    // it again.
    isSmth = false;
}
