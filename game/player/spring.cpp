#include "game/player/spring.h"

#include <algorithm>

#include "engine/physics/Physics.h"

namespace {
// The pull is 1000 / distance: without a floor it would be endless at the anchor.
constexpr float MinDistance = 0.1f;
}  // namespace

void spring::Start() {
    transform().SetParent(nullptr);
}

void spring::Update() {
    kv::SceneObject* a = atach.get();
    kv::Rigidbody* rb = GetComponent<kv::Rigidbody>();
    if (!a || !rb) return;
    kv::Vec3 d = a->transform().position() - transform().position();
    float dist = glm::length(d);
    if (dist < 1e-5f) return;
    rb->AddForce(d / dist * (1000 / std::max(dist, MinDistance)), kv::ForceMode::Acceleration);
}
