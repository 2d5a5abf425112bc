/*
 * Animates a car's cosmetic parts once per frame: damage smoke, nitro flame, wind stream and tooth
 * ornament. Each component works alone and does nothing when the object it drives is gone. Poses
 * are computed afresh from the clock, a random value or a saved start value, so no error builds up
 * over a long run.
 */
#include "game/player/CarExtras.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/player/PlayerManager.h"
#include "game/player/Smoke.h"

void Smoke::Update() {
    kv::SceneObject* s = smoke.get();
    PlayerManager* pm = PlayerManager::instance();
    if (!s || !pm) return;
    const bool on = pm->damage() > SmokingDamage;
    if (s->activeSelf() != on) s->SetActive(on);
}

void NitroShacking::Start() {
    scale = transform().localScale();
}

void NitroShacking::Update() {
    const float r = kv::Random::value();
    transform().setLocalRotation(glm::angleAxis(glm::radians((r - 0.5f) * 2), kv::kRight));
    // Multiplies the scale saved in Start, not the current one, so the pulse stays between 0.9 and
    // 1.1 times the original size.
    transform().setLocalScale(scale * (std::sin(60 * kv::Time::time()) / 10 + 1));
}

void AttachWind::Awake() {
    if (kv::SceneObject* w = wind.get())
        _windLocalPosition = transform().InverseTransformPoint(w->transform().position());
}

void AttachWind::Update() {
    kv::SceneObject* w = wind.get();
    if (!w) return;
    // The world pose is rewritten every frame, so the stream stays centred on x = 0 and level even
    // when the car changes lane or tilts. The car's height is subtracted, so a car at y = 1 has
    // the stream one unit nearer.
    const float z = transform().TransformPoint(_windLocalPosition).z + 20 - transform().position().y;
    w->transform().setPosition({0, 2.2f, z});
    w->transform().setRotation(glm::angleAxis(glm::radians(180.f), kv::kUp));
}

// At t = 0 the sines vanish and the result is (0, -0.03, -0.1).
kv::Vec3 Tooth::SpringEndAt(float t) {
    const float pi = 3.14f;  // the swing was tuned with this value
    return kv::Vec3(0, 0, -0.3f) + kv::Vec3(0, 0.1f, 0) * (std::sin(5 * pi * t) - 0.3f) +
           kv::Vec3(0.05f, 0, 0) * std::sin(7 * pi * t) +
           kv::Vec3(0, 0, 0.5f) * (std::sin(1.14f * t) * std::sin(1.44f * t) + 0.4f);
}

void Tooth::Awake() {
    if (kv::SceneObject* e = SpringEnd.get()) StartPosition = e->transform().localPosition();
}

void Tooth::Update() {
    kv::SceneObject* end = SpringEnd.get();
    if (!end) return;
    const kv::Vec3 up = transform().right();
    // The end moves first, since the spring aims at it below and would otherwise point at the
    // previous frame's position.
    end->transform().setLocalPosition(SpringEndAt(kv::Time::time()));
    if (kv::SceneObject* base = Base.get())
        end->transform().LookAt(base->transform().position() + kv::Vec3(0, 0.05f, 0), up);
    if (kv::SceneObject* spring = Spring.get()) spring->transform().LookAt(end->transform().position(), up);
}
