/*
 * Small components that each adjust one thing on their own object: the render queue, tint, texture
 * offset or tiling of its material, or its local placement. Those working on a renderer get the
 * material through OwnMaterial and do nothing without one; materialProrityHigh takes the particle
 * system's instead. Tint and scroll are worked out from the game clock on each update and keep no
 * running state, while the others act once.
 */
#include "game/camera/MaterialEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/camera/materialPrority.h"
#include "game/profile/GameSettings.h"

namespace {
kv::Material* OwnMaterial(kv::Component& c) {
    kv::Renderer* r = c.GetComponent<kv::Renderer>();
    return r && r->sharedMaterial() ? r->material() : nullptr;
}
}  // namespace

void materialPrority::Start() {
    if (kv::Material* m = OwnMaterial(*this)) m->setRenderQueue(Queue);
}

void materialProrityLow::Start() {
    if (kv::Material* m = OwnMaterial(*this)) m->setRenderQueue(Queue);
}

void materialProrityHigh::Start() {
    kv::ParticleSystem* ps = GetComponent<kv::ParticleSystem>();
    if (ps && ps->sharedMaterial()) ps->material()->setRenderQueue(Queue);
}

kv::Color MaterialOpacitySin::TintAt(int color, float t) {
    // Alpha swings between -0.7 and 1.3 and repeats about every 3.14 s.
    const float a = std::sin(2 * t + 3.5f) + 0.3f;
    return color != 0 ? kv::Color{0, 1, 1, a} : kv::Color{1, 0.2f, 0, a};
}

void MaterialOpacitySin::Update() {
    if (kv::Material* m = OwnMaterial(*this)) m->SetColor("_TintColor", TintAt(color, kv::Time::time()));
}

void TillTexture::Update() {
    if (kv::Material* m = OwnMaterial(*this))
        m->SetTextureOffset("_MainTex", {0.4f * kv::Time::time(), 0.3f * kv::Time::timeScale()});
}

// The steps run in order, each on the result of the one before. Size (10, 5) over 256 x 256 pixels
// gives (0.039, 0.0195); tileX turns that into (2, 1), and autoTile then into (1, 0.5).
kv::Vec2 ChangeTextureParametrs::Tiling(kv::Vec2 size, kv::Vec2 pixels, bool tileX, bool tileY,
                                        bool autoTile) {
    float u = pixels.x > 0 ? size.x / pixels.x : 0, v = pixels.y > 0 ? size.y / pixels.y : 0;
    if (tileX && v != 0) {
        // u must be divided first: v becomes 1 on the next line.
        u /= v;
        v /= v;
    }
    if (tileY && u != 0) {
        // The copy is needed because u becomes 1 before v is divided.
        const float d = u;
        u /= d;
        v /= d;
    }
    if (autoTile) {
        const float m = std::max(u, v);
        if (m != 0) {
            u /= m;
            v /= m;
        }
    }
    return {u, v};
}

void ChangeTextureParametrs::Start() {
    kv::Material* m = OwnMaterial(*this);
    if (!m) return;
    auto tex = m->mainTexture();
    if (!tex) return;
    const kv::Vec3 s = transform().localScale();
    m->setMainTextureScale(
        Tiling({s.x, s.y}, {float(tex->width()), float(tex->height())}, tileX, tileY, autoTile));
}

void ChangeTranslateFrom::Awake() {
    r = GameSettings::totalGames() % 2;
    // An even game count, an empty list or an empty pick leaves the piece where the scene put it.
    if (r != 1 || source.empty()) return;
    const int k = kv::Random::Range(0, int(source.size()));
    kv::SceneObject* s = source[size_t(k)].get();
    if (!s) return;
    transform().setLocalPosition(s->transform().localPosition());
    transform().setLocalRotation(s->transform().localRotation());
}
