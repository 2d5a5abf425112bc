/*
 * Colours a full-screen overlay from the player's damage and turbo, and feeds the wind streaks.
 * Waking gives the overlay its vignette, copies the world's sunset flag and settles the wind to
 * calm; after that Update works out emission, visibility and tint from the player's current state.
 * The storm switches share a flag with Update: while it is set, Update leaves the emission rate
 * alone, so the storm's rate holds until superWindOff.
 */
#include "game/camera/CameraFX.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/ui/GuiManager.h"
#include "game/world/WorldManager.h"

void CameraFX::Awake() {
    SetInstance(this);
}

void CameraFX::Start() {
    if (!woken_) WakeUp();
}

namespace {
// Clear in the middle, full at the corners: the tint rims the view instead of washing it, so
// the car and the road stay readable at full damage or nitro.
std::shared_ptr<kv::Texture> Vignette() {
    // The weak pointer lets users share one texture without keeping it alive: once the last owner
    // lets go, the next call builds it again.
    static std::weak_ptr<kv::Texture> shared;
    if (auto t = shared.lock()) return t;
    const int n = 64;
    auto t = std::make_shared<kv::Texture>(n, n, kv::Color(1, 1, 1, 0));
    t->name = "vignette";
    t->wrapMode = kv::TextureWrapMode::Clamp;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to -1..1 and the distance is divided by the square root of
            // 2, so r nears 1 in the corners: pixel (0, 0) gives dx = dy = -0.984 and r = 0.984.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy) / 1.4142f;
            // Alpha is 0 out to r = 0.35, then follows a smooth curve with no visible edge: r =
            // 0.675 gives a = 0.5 and alpha 0.5.
            const float a = kv::Clamp01((r - 0.35f) / 0.65f);
            t->SetPixel(x, y, kv::Color(1, 1, 1, a * a * (3 - 2 * a)));
        }
    t->Apply();
    shared = t;
    return t;
}
}  // namespace

void CameraFX::WakeUp() {
    woken_ = true;
    if (kv::SceneObject* screen = damageScreen.get())
        if (kv::Renderer* r = screen->GetComponent<kv::Renderer>())
            if (kv::Material* m = r->material(); m && !m->HasOwnValue("_MainTex"))
                m->setMainTexture(Vignette());
    gameObject().SetActive(true);
    if (WorldManager* w = WorldManager::instance()) sunset = w->sunset;
    // Starting calm keeps a storm's wind and interface shake from carrying over into this waking.
    superWindOff();
}

void CameraFX::Sleep() {
    woken_ = false;
    gameObject().SetActive(false);
}

namespace {
void SetWind(kv::SceneObject* wind, float rate, float speed, float alpha) {
    kv::ParticleSystem* ps = wind ? wind->GetComponentInChildren<kv::ParticleSystem>(true) : nullptr;
    if (!ps) return;
    ps->setEmissionRate(rate);
    ps->startSpeed = speed;
    ps->startColor = kv::Color(1, 1, 1, alpha);
}
}  // namespace

void CameraFX::superWindOn() {
    superWind_ = true;
    SetWind(wind.get(), 25, 80, 0.75f);
    if (GuiManager* g = GuiManager::instance()) g->planeShake = 0.015f;
}

void CameraFX::superWindOff() {
    superWind_ = false;
    SetWind(wind.get(), 5, 50, 35.0f / 256.0f);
    if (GuiManager* g = GuiManager::instance()) g->planeShake = 0;
}

// Damage counts squared, so light damage barely shows. With damage 1 and no turbo, e = 0.605: at
// sunset the tint is (0.605, 0.151, 0), otherwise (0.151, 0.171, 0.05).
kv::Color CameraFX::TintFor(float d, float lerpTurbo, bool sunsetLight) {
    const float e = d * d * 0.5f + 0.105f;
    const float g = e * 0.25f + lerpTurbo * 1.4f;
    if (sunsetLight) return kv::Color(e, g, lerpTurbo * 1.1f, 1);
    return kv::Color(e * 0.25f, g + 0.02f, lerpTurbo * 1.1f + 0.05f, 1);
}

// The rate is 5 up to speed 55, 22.5 at 77.5 and 40 from 100 on; nitro adds 30, so it peaks at 70.
float CameraFX::SpeedLinesRate(float speed, bool turbo) {
    return 5 + kv::Clamp01((speed - 55) / 45) * 35 + (turbo ? 30 : 0);
}

void CameraFX::Update() {
    PlayerManager* pm = PlayerManager::instance();
    const float d = pm ? pm->damage() : 0;
    CarMovement* cm = pm ? pm->carMovement() : nullptr;
    // Without a car the turbo reads 1, which counts as off because the tests below look for more
    // than 1.
    const float turbo = cm ? cm->turbo() : 1;
    if (kv::ParticleSystem* ps = wind ? wind->GetComponentInChildren<kv::ParticleSystem>(true) : nullptr) {
        // The streaks are drawn stretched along their flight.
        if (ps->velocityScale <= 0) ps->velocityScale = 0.03f;
        if (!superWind_) {
            float speed = 0;
            if (kv::SceneObject* car = pm ? pm->player.get() : nullptr)
                if (kv::Rigidbody* rb = car->GetComponent<kv::Rigidbody>()) speed = rb->velocity().z;
            ps->setEmissionRate(SpeedLinesRate(speed, turbo > 1));
        }
    }
    // Eases toward 0.25 on nitro and 0 off it; a 0.02 s frame closes 4% of the gap. The clamp
    // stops a long frame from overshooting.
    _lerpTurbo = kv::Lerp(_lerpTurbo, turbo - 1 > 0 ? 0.25f : 0.0f, kv::Clamp01(2 * kv::Time::deltaTime()));
    kv::SceneObject* screen = damageScreen.get();
    kv::Renderer* r = screen ? screen->GetComponent<kv::Renderer>() : nullptr;
    if (!r) return;
    // Undamaged and off nitro the rim is all but black: the full-screen pass is skipped then (it
    // is the dearest thing drawn on a software renderer).
    r->set_enabled(d > 0.05f || _lerpTurbo > 0.005f);
    if (kv::Material* m = r->material()) {
        // The texture is recognised by name, so this string must match the one set in Vignette, or
        // the texture would be assigned again on each pass.
        if (!m->GetTexture("_MainTex") || m->GetTexture("_MainTex")->name != "vignette")
            m->setMainTexture(Vignette());
        m->SetColor("_TintColor", TintFor(d, _lerpTurbo, sunset));
    }
}
