/*
 * Polls the run state and the profile each frame and turns the values into icon scales, texture
 * offsets and colours. Update compares the nitro and health counts with remembered ones; a change
 * enlarges the icon, otherwise Ease shrinks it back. Start records the first counts, so the
 * opening values do not count as a change.
 */
#include "game/ui/HudManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/profile/GameSettings.h"
#include "game/ui/InLevelRunState.h"
#include "game/ui/VelocityText.h"

namespace {
kv::Material* MaterialOf(kv::SceneObject* o) {
    if (!o) return nullptr;
    auto* r = o->GetComponent<kv::Renderer>();
    return r ? r->material() : nullptr;
}
}  // namespace

kv::Color HudManager::HealthRingColor(float damage) {
    // The ring is fully red from damage 0.1 on; 0.05 gives the halfway colour {0.5, 0.5, 0.375}.
    float t = std::clamp(damage * 10.f, 0.f, 1.f);
    return kv::Color::Lerp({0, 1, 0.75f, 1}, {1, 0, 0, 1}, t);
}

void HudManager::HudSetActive(bool on) {
    if (kv::SceneObject* h = hud.get()) h->SetActive(on);
}

void HudManager::Awake() {
    SetInstance(this);
}

void HudManager::OnDestroy() {
    // Only the stored instance clears itself, so an older manager destroyed late leaves its
    // successor in place.
    if (Stored().get() == this) ClearInstance();
}

void HudManager::Start() {
    // The coin icon's scale is the rest size for all three icons.
    if (kv::SceneObject* c = coinIcon.get()) IconScale = c->transform().localScale();
    nitroPrv = int(std::floor(InLevelRunState::Nitro() + 0.5f));
    healthPrv = GameSettings::health();
}

void HudManager::Ease(kv::SceneObject* icon, float dt) {
    if (!icon) return;
    kv::Vec3 s = icon->transform().localScale();
    // At dt = 1/60, k is about 0.067 and a scale of 2.5 drops to 2.4 toward 1. The cap makes a
    // long frame land on the target instead of overshooting.
    float k = std::clamp(4 * dt, 0.f, 1.f);
    icon->transform().setLocalScale(s + (IconScale - s) * k);
}

void HudManager::Update() {
    float dt = kv::Time::deltaTime();

    int n = int(std::floor(InLevelRunState::Nitro() + 0.5f));
    if (kv::SceneObject* icon = nitroIcon.get()) {
        if (n != nitroPrv) {
            nitroPrv = n;
            icon->transform().setLocalScale(IconScale * PopScale);
        } else {
            Ease(icon, dt);
        }
    }

    float d = InLevelRunState::Damage();
    if (kv::Material* m = MaterialOf(hpCircleBar.get())) {
        m->setMainTextureOffset({HealthRingOffset(d), 0});
        m->setColor(HealthRingColor(d));
    }

    if (kv::SceneObject* icon = healthIcon.get()) {
        float h = 1;
        // One cycle per second, with h between -0.3 and 0.7.
        if (d > 0.4f) h = std::sin(2 * kv::Time::time() * 3.14159265f) * 0.5f + 0.2f;
        if (kv::Material* m = MaterialOf(icon)) m->setColor({1, h, h, 1});
        int packs = GameSettings::health();
        if (packs != healthPrv) {
            healthPrv = packs;
            icon->transform().setLocalScale(IconScale * PopScale);
        } else {
            Ease(icon, dt);
        }
    }

    if (kv::SceneObject* icon = coinIcon.get()) {
        if (InLevelRunState::TakeCollected())
            icon->transform().setLocalScale(IconScale * PopScale);
        else
            Ease(icon, dt);
    }

    if (VelocityText* v = speed.get()) {
        v->speed = std::max(0.f, InLevelRunState::ForwardVelocity());
        v->updateText();
    }

    if (kv::Material* m = MaterialOf(speedBar.get()))
        m->setMainTextureOffset({SpeedBarOffset(InLevelRunState::DrivingSpeed()), 0});
}
