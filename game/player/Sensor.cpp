#include "game/player/Sensor.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/mobs/PoliceMovement.h"

namespace {
int LayerNamed(const char* name) {
    return kv::Layers::NameToLayer(name);
}
}  // namespace

PoliceMovement* Sensor::police() const {
    return _police.get();
}

void Sensor::Awake() {
    kv::Transform* parent = transform().parent();
    _police = parent ? parent->gameObject().GetComponentInParent<PoliceMovement>() : nullptr;
}

bool Sensor::Ignored(const kv::Collider& other) const {
    const kv::SceneObject& o = other.gameObject();
    return o.CompareTag("Sensor") || o.layer == LayerNamed("PowerUp");
}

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
    isSmth = false;
}
