/*
 * Lights a row of stars through one coroutine per star, each with its own delay. TurnOn goes
 * through Restart first, which stops the running coroutines and darkens the row, so a second call
 * cannot mix with an animation still under way. SetLit changes the picture and records the state
 * in lit_, which LitCount counts.
 */
#include "game/ui/StarsInMenu.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/profile/GameSettings.h"

void StarsInMenu::Awake() {
    Restart();
    if (!stars.empty() && stars[0]) orgianScale = stars[0]->transform().localScale();
}

void StarsInMenu::OnEnable() {
    if (selfEnable) TurnOn(bestResult ? GameSettings::Stars_BestScore() : GameSettings::lastStars());
}

void StarsInMenu::SetLit(size_t k, bool lit) {
    // Grows the record to match stars, which is a public list and may have gained entries since
    // the last call. k must be a valid index into stars; it is not checked.
    if (lit_.size() < stars.size()) lit_.resize(stars.size(), false);
    lit_[k] = lit;
    kv::SceneObject* star = stars[k].get();
    // The state is recorded before this test, so a star whose handle is empty still counts in
    // LitCount.
    if (!star) return;
    if (auto* r = star->GetComponent<kv::MeshRenderer>()) {
        kv::Material* m = r->material();
        m->setMainTextureScale({0.5f, 1});
        m->setMainTextureOffset({lit ? 0.5f : 0.f, 0});
    }
}

void StarsInMenu::Restart() {
    StopAllCoroutines();
    for (size_t k = 0; k < stars.size(); ++k) {
        SetLit(k, false);
        if (kv::SceneObject* s = stars[k].get()) s->transform().setLocalScale(orgianScale);
    }
}

void StarsInMenu::TurnOn(int n) {
    Restart();
    // n is capped by the number of stars, and zero or a negative n leaves the row dark after the
    // Restart.
    for (int k = 0; k < n && k < int(stars.size()); ++k) TurnOnStar(k);
}

void StarsInMenu::TurnOnStar(int k) {
    // An inactive row starts no coroutine, so a TurnOn made then leaves the stars unlit.
    if (!gameObject().activeInHierarchy()) return;
    StartCoroutine("Resize", Resize(k));
}

int StarsInMenu::LitCount() const {
    int n = 0;
    for (bool l : lit_) n += l ? 1 : 0;
    return n;
}

kv::Routine StarsInMenu::Resize(int k) {
    // Stars 0, 1 and 2 wait 0.05, 0.25 and 0.45 s, which gives the row its left-to-right ripple in
    // list order.
    co_await kv::WaitForSeconds(float(k) / 5 + 0.05f);
    SetLit(size_t(k), true);
    kv::SceneObject* s = stars[size_t(k)].get();
    if (!s) co_return;
    float t = 0;
    s->transform().setLocalScale(orgianScale * 2.f);
    while (t <= 2) {
        // t is capped at 1 in the blend: the factor is 2.0 at t = 0, 1.6 at 0.5 and 1.2 at 1, then
        // holds at 1.2 until t passes 2.
        s->transform().setLocalScale(orgianScale * (2.f + (1.2f - 2.f) * std::min(t, 1.f)));
        t += kv::Time::deltaTime();
        co_await kv::NextFrame();
    }
}
