/*
 * Builds and animates decorations for the menus and HUD, and switches groups of objects on or off.
 * The star row and the button panel are made in Start; the row can be rebuilt later, while the
 * panel keeps its mesh and only scrolls a texture. The moving widgets work out their pose or
 * colour from a clock or the loading progress, and the group switches pass one flag over lists of
 * handles, skipping empty ones.
 */
#include "game/ui/MenuWidgetsMore.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/modes/LoadLevelAsynchronic.h"

bool microtext::debugMode = false;
std::string microtext::text = " small debug ";

namespace {
constexpr float kPi = 3.14159265f;
}

void stars::UpdateStars() {
    for (size_t i = 0; i < stars_objects.size(); ++i) {
        if (kv::SceneObject* old = stars_objects[i].get()) engine().Destroy(old);
        // On + 1 stars are lit: On = 1 lights the first two, -1 lights none, and 4 or more lights
        // the whole row of five.
        kv::SceneObject* from = int(i) < On + 1 ? lit.get() : unlit.get();
        if (!from) continue;
        kv::SceneObject* s = engine().Instantiate(from, &transform());
        // The copy is switched on in case its template is hidden, and its pose is reset so that
        // only the slot places it: slot 3 at distance 0.5 sits at x = -1.5.
        s->SetActive(true);
        s->transform().setLocalPosition(kv::Vec3(-1, 0, 0) * (distance * float(i)));
        s->transform().setLocalRotation(kv::Quat(1, 0, 0, 0));
        s->transform().setLocalScale({1, 1, 1});
        stars_objects[i] = s;
    }
}

// Insets are divided by the scale that later multiplies them: roundCornerSize 0.2 on an x scale of
// 2 gives 0.033 locally, and 0.067 once scaled. A zero scale gives no inset rather than a division
// by zero.
void MakeButtonMesh::Start() {
    kv::Vec3 sc = transform().localScale();
    height = sc.x;
    width = sc.z != 0 ? sc.z : sc.y;
    cornerWidth = width != 0 ? roundCornerSize * 0.3333f / width : 0;
    cornerHeight = height != 0 ? roundCornerSize * 0.3333f / height : 0;
    auto* r = GetComponent<kv::MeshRenderer>();
    if (r) {
        // Rows of four from the top; the inner rows and columns sit a corner's size in from the
        // edges, so the corner cells keep their size on the scaled object.
        auto m = std::make_shared<kv::Mesh>();
        m->name = "ButtonMesh";
        const float xs[4] = {-0.5f, -0.5f + cornerHeight, 0.5f - cornerHeight, 0.5f};
        const float ys[4] = {0.5f, 0.5f - cornerWidth, -0.5f + cornerWidth, -0.5f};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                m->vertices.push_back({xs[col], ys[row], 0});
                m->uv.push_back({xs[col] + 0.5f, ys[row] + 0.5f});
            }
        for (uint32_t row = 0; row < 3; ++row)
            for (uint32_t col = 0; col < 3; ++col) {
                uint32_t a = row * 4 + col, b = a + 1, c = a + 4, d = a + 5;
                m->triangles.insert(m->triangles.end(), {a, b, d, a, d, c});
            }
        m->normals.assign(m->vertices.size(), kv::Vec3(0, 0, -1));
        m->RecalculateBounds();
        m->UploadMeshData();
        r->mesh = m;
    }
    initiated = true;
}

void MakeButtonMesh::Update() {
    if (auto* r = GetComponent<kv::MeshRenderer>()) {
        float t = kv::Time::realtimeSinceStartup() * 0.5f;
        r->material()->SetTextureOffset("_MainTex2", {t, t});
    }
}

kv::Rng& KorvaneLogoType::rand() {
    static kv::Rng r(0x6c6f676fULL);
    return r;
}

void KorvaneLogoType::Start() {
    if (!start || !end || !LogoType) return;
    LogoType->transform().setPosition(start->transform().position());
    path_ = end->transform().position() - start->transform().position();
    distance = float(rand().NextDouble());
}

void KorvaneLogoType::Update() {
    if (locked || !start || !LogoType) return;
    LogoType->transform().setPosition(start->transform().position() + path_ * distance);
    if (auto* r = LogoType->GetComponent<kv::MeshRenderer>()) {
        kv::Color c = kv::Color::white();
        // The shine is clear at both ends and brightest halfway, which hides the jump back to the
        // start; at speed 0.5 a sweep takes 2 seconds.
        c.a = std::max(0.f, std::sin(distance * 3.14f));
        r->material()->setColor(c);
    }
    distance += kv::Time::deltaTime() * speed;
    if (distance > 1) {
        distance = 0;
        StartCoroutine("Lock", Lock());
    }
}

kv::Routine KorvaneLogoType::Lock() {
    locked = true;
    co_await kv::WaitForSeconds(float(rand().NextDouble() * 2));
    locked = false;
}

void BlinkStarY::Start() {
    o_ = kv::Random::value();
    scale_ = transform().localScale();
}

void BlinkStarY::Update() {
    float t = kv::Time::realtimeSinceStartup();
    transform().setLocalEulerAngles({90, o_ * t * 31.4f, 0});
    transform().setLocalScale(scale_ * (std::sin(o_ * 10 + t * 3.14f) * 0.25f + 0.5f));
}

void Pulse2::Update() {
    float t = (std::sin(2 * kv::Time::time() * 3.14f) + 1) / 2;
    if (auto* r = GetComponent<kv::MeshRenderer>())
        r->material()->SetColor("_TintColor", kv::Color::Lerp({1, 0, 0, 1}, {0, 0, 0, 0}, t));
}

// The tenth power makes a long rest and a sudden spin: a sine of 0.5 gives about 3.5 degrees, and
// 1 gives 3600, ten turns, which then unwind. The negative half of the 31 s cycle is clamped to
// stillness.
void FunkyRotate::FixedUpdate() {
    float s = std::clamp(std::sin(kv::Time::time() / 5), 0.f, 1.f);
    transform().setLocalEulerAngles({0, std::pow(s, 10.f) * 3600, 0});
}

void LoadingAnimation::Update() {
    float p = std::clamp(LoadLevelAsynchronic::progress(), 0.f, 1.f);
    transform().setLocalPosition(startPoint + (endPoint - startPoint) * p);
}

void EnableAllChildrens::OnEnable() {
    for (kv::Transform* c : transform().children()) c->gameObject().SetActive(true);
}

// The second list is applied last, so an object in both follows objectsToShow. Disabling sets the
// opposite states and does not bring back earlier ones.
void HiddeOtherOnEnable::Apply(bool enabled) {
    for (auto& h : objects)
        if (kv::SceneObject* o = h.get()) o->SetActive(!enabled);
    for (auto& h : objectsToShow)
        if (kv::SceneObject* o = h.get()) o->SetActive(enabled);
}

void ShowAllObjects::Apply(bool show) {
    for (auto& h : toShow)
        if (kv::SceneObject* o = h.get()) o->SetActive(show);
}

void MultipleButton::OnTouch() {
    for (auto& h : buttons)
        if (MenuButton* b = h.get()) b->OnTouch();
}

// The flag is read once, here, so it must be set before this runs; otherwise the whole object is
// removed.
void microtext::Start() {
    if (!debugMode) {
        engine().Destroy(&gameObject());
        return;
    }
    if (auto* t = GetComponent<kv::TextMesh>()) t->setText(text);
}
