/*
 * Both displays are worked out anew from the profile each frame, so nothing has to tell them when
 * the fuel changes. The bar turns one clamped fraction into scale, tint and texture cut; the
 * needle turns the time left of the refill wait into an angle.
 */
#include "game/player/GasBar.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "game/profile/DateTime.h"
#include "game/profile/GameSettings.h"

namespace {
kv::Vec3 LerpV(const kv::Vec3& a, const kv::Vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}
kv::Material* MaterialOf(kv::SceneObject* o) {
    kv::Renderer* r = o ? o->GetComponent<kv::Renderer>() : nullptr;
    return r ? r->material() : nullptr;
}
}  // namespace

void GasBar::Start() {
    if (kv::SceneObject* f = full.get()) fullScale = f->transform().localScale();
    // Derived from the scale just read, so it has to follow that line; height and depth stay the
    // same and only the width shrinks.
    minScale = kv::Vec3(0.01f * fullScale.x, fullScale.y, fullScale.z);
    Draw();
}

void GasBar::Update() {
    gas = std::clamp(GameSettings::gas(), 0.f, 1.f);
    Draw();
}

void GasBar::Draw() {
    if (kv::SceneObject* f = full.get()) {
        if (kv::Material* m = MaterialOf(f)) {
            m->SetColor("_TintColor", kv::Color::Lerp(emptyColor, fullColor, gas));
            m->SetTextureScale("_MainTex", {gas, 1});
        }
        f->transform().setLocalScale(LerpV(minScale, fullScale, gas));
    }
    if (kv::SceneObject* e = empty.get()) {
        e->transform().setLocalScale(LerpV(minScale, fullScale, 1 - gas));
        if (kv::Material* m = MaterialOf(e)) {
            m->SetTextureScale("_MainTex", {1 - gas, 1});
            // The empty piece's texture starts where the full piece's ends: at gas 0.3 the full
            // piece covers 0 to 0.3 and this one 0.3 to 1.
            m->SetTextureOffset("_MainTex", {gas, 1});
        }
    }
}

float GasGauge::Fraction(double secondsLeft) {
    // With 150 s left this is 1 - 150 / 600 = 0.75, which Angle turns into -120 + 240 * 0.75 = 60
    // degrees.
    return float(std::clamp(1.0 - secondsLeft / WaitSeconds, 0.0, 1.0));
}

float GasGauge::Angle(double secondsLeft) const {
    return startPoint + (endPoint - startPoint) * Fraction(secondsLeft);
}

void GasGauge::Update() {
    double left = 0;
    if (GameSettings::IsGasRestartedTimerPreff()) {
        const int64_t end =
            GameSettings::GetLastTimeForGas().ticks + int64_t(WaitSeconds) * DateTime::TicksPerSecond;
        left = double(end - DateTime::Now().ticks) / double(DateTime::TicksPerSecond);
    }
    transform().setLocalEulerAngles({90, Angle(left), 0});
}
