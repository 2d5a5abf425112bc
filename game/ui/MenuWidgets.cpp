/*
 * Animates and hides small parts of the menus and HUD. The moving widgets step or sample a clock
 * in Update and write the result to their own transform, material or text. Several keep a running
 * value that may go below zero, and the time spent there serves as a delay. The tips carousel
 * works by touch instead: it keeps a shared instance so that a separate button can page it, and
 * reports the screen it shows for analytics.
 */
#include "game/ui/MenuWidgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/camera/MainMenuCameraManager.h"
#include "game/modes/TimeManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/InLevelRunState.h"

namespace {
constexpr float kPi = 3.14159265f;
float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
}  // namespace

void VisibleControler::Update() {
    MainMenuCameraManager* m = MainMenuCameraManager::instance();
    if (m && m->current_MenuCamera_id != CameraIndex) gameObject().SetActive(false);
}

// Fading out runs below zero to -delay, which holds back the next fade in: with delay 0.5 the item
// stays invisible for 5 seconds before its alpha rises.
void FadeItem::Update() {
    const float step = kv::Time::deltaTime() / 10;
    // Fading in ends at full opacity.
    if (ON)
        value = std::min(value + step, 1.f);
    else
        value = std::max(value - step, -delay);
    if (auto* r = GetComponent<kv::MeshRenderer>()) {
        kv::Material* m = r->material();
        kv::Color c = kv::Color::white();
        c.a = Clamp01(value);
        m->SetColor("_TintColor", c);
        m->setColor(c);
    }
}

// The rest pose has to be taken before OnEnable disturbs it, since each entry is built from it and
// eases back to it.
void ResizeOnEnable::Awake() {
    scale = transform().localScale();
    rotation = transform().localRotation();
}

void ResizeOnEnable::OnEnable() {
    switch (type) {
        case 0:
            time = 0;
            transform().setLocalScale(scale * rescale);
            break;
        case 1:
            time = -timeDelay;
            transform().setLocalRotation(rotation * kv::QuatFromEuler({0, 0, 90}));
            break;
        default:
            time = -timeDelay;
            transform().setLocalScale(kv::Vec3(0));
            break;
    }
}

// Each frame covers a growing share of what is left, and lands on the rest pose when time reaches
// 1. A negative start is a hold: with timeDelay 0.5 a turn waits 0.25 s and finishes 0.75 s after
// enabling, while a type 0 pop has no hold and takes 0.4 s.
void ResizeOnEnable::Update() {
    float step = TimeManager::RealDeltaTime();
    if (type == 1) {
        time += 2 * step;
        transform().setLocalRotation(glm::slerp(transform().localRotation(), rotation, Clamp01(time)));
    } else {
        time += 2.5f * step;
        kv::Vec3 s = transform().localScale();
        transform().setLocalScale(s + (scale - s) * Clamp01(time));
    }
}

void Pulse::OnEnable() {
    since_ = 0;
}

void Pulse::Update() {
    since_ += kv::Time::deltaTime();
    float t = (std::sin(2 * kPi * since_) + 1) / 2;
    if (auto* text = GetComponent<kv::TextMesh>()) text->setColor({1, 1, 1, 1 - t});
}

void FloatingText::Start() {
    kv::Quat base = transform().localRotation();
    EndRotation = base * kv::QuatFromEuler({0, -40, 0});
    StartRotation = base * kv::QuatFromEuler({0, 40, 0});
}

void FloatingText::Update() {
    time = (std::sin(kv::Time::time() * speed) + 1) / 2;
    transform().setLocalRotation(glm::slerp(StartRotation, EndRotation, time));
}

void Pop::setOFF() {
    transform().setLocalScale(kv::Vec3(Clamp01(scale)));
    ON = false;
}

// Scale runs past both ends by delay to make pauses: with delay 0.5 and speed 5, a fully grown
// object stays at full size for 0.1 s, shrinks for 0.2 s, then waits 0.1 s before hiding.
void Pop::Update() {
    const float dt = kv::Time::deltaTime();
    if (ON) {
        if (scale < delay + 1) {
            scale += dt * speed;
            transform().setLocalScale(kv::Vec3(Clamp01(scale)));
        }
    } else {
        if (scale > -delay) {
            scale -= dt * speed;
            transform().setLocalScale(kv::Vec3(std::clamp(scale, minSize, 1.f)));
        }
        if (scale <= -delay) gameObject().SetActive(false);
    }
}

void RotateHp::Update() {
    transform().setLocalRotation(transform().localRotation() *
                                 kv::QuatFromEuler({0, 0, 20 * TimeManager::RealDeltaTime()}));
}

void BlikStar::Start() {
    o_ = kv::Random::value();
    scale_ = transform().localScale();
}

// The one random number sets both the spin rate and the twinkle phase, so stars differ; the size
// swings between 0.25 and 0.75 of the original.
void BlikStar::Update() {
    float t = kv::Time::realtimeSinceStartup();
    transform().setLocalEulerAngles({0, 0, o_ * t * 31.4f});
    transform().setLocalScale(scale_ * (std::sin(o_ * 10 + t * 3.14f) * 0.25f + 0.5f));
}

// An older list being destroyed must not clear the instance a newer one has taken.
void TipsList::OnDestroy() {
    if (Get() == this) Clear();
}

void TipsList::Start() {
    MenuButton::Start();
    for (auto& h : tips)
        if (kv::SceneObject* t = h.get()) {
            t->SetActive(false);
            if (aim) t->transform().setLocalPosition(aim->transform().localPosition());
        }
    if (!tips.empty()) current = std::clamp(current, 0, int(tips.size()) - 1);
    if (!tips.empty() && tips[size_t(current)]) tips[size_t(current)]->SetActive(true);
}

void TipsList::OnEnable() {
    Report();
}

void TipsList::Step(int d) {
    if (tips.empty()) return;
    if (kv::SceneObject* t = tips[size_t(current)].get()) t->SetActive(false);
    int n = int(tips.size());
    // Adding n before the second remainder wraps backwards too: from 0 of 5, a step of -1 gives
    // -1, then 4.
    current = ((current + d) % n + n) % n;
    if (kv::SceneObject* t = tips[size_t(current)].get()) t->SetActive(true);
    Report();
}

void TipsList::next() {
    Step(+1);
}
void TipsList::previous() {
    Step(-1);
}

void TipsList::Report() {
    SWRVE_EventsManager::UiEvent("tips.screen_" + std::to_string(current + 1));
}

void Warnings::Update() {
    bool lowGas = GameSettings::gas() < 0.02f;
    if (kv::SceneObject* g = lowGasWarning.get()) g->SetActive(lowGas);
    // Low fuel takes precedence, so at most one of the two markers is switched on.
    if (kv::SceneObject* h = healthWarning.get()) h->SetActive(!lowGas && InLevelRunState::Damage() > 0.4f);
}

kv::Camera* AddInterfaceCamera(kv::SceneObject* o, float halfHeight, int layer) {
    auto* cam = o->AddComponent<kv::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = halfHeight;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 40;
    cam->clearFlags = kv::CameraClearFlags::Depth;
    cam->depth = 10;
    cam->cullingMask = 1u << layer;
    return cam;
}
