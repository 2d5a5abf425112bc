/*
 * Starts the load on a touch and then follows it in Update. The load pointer doubles as the state:
 * empty means waiting for a touch, set means loading.
 */
#include "game/modes/SplashNew.h"

#include <algorithm>

#include "engine/core/Log.h"

void SplashNew::SceneLoad() {
    if (load) return;  // a second touch while loading starts nothing more
    if (kv::SceneObject* b = bar.get()) b->SetActive(true);
    if (kv::SceneObject* b = TTPbutton.get()) b->SetActive(false);
    if (kv::SceneObject* t = TTP.get()) t->SetActive(false);
    load = engine().LoadSceneAsync(nextScene);
    if (load->failed) {
        kv::Log::Error("SplashNew", "the scene '" + nextScene + "' could not be loaded");
        // Emptying the pointer lets the next touch try again; otherwise the check at the top would
        // refuse it.
        load.reset();
        if (kv::SceneObject* b = TTPbutton.get()) b->SetActive(true);
        if (kv::SceneObject* t = TTP.get()) t->SetActive(true);
    }
}

void SplashNew::Update() {
    if (!load || load->progress <= 0) return;
    if (kv::SceneObject* fill = Bar.get()) {
        kv::Vec3 s = fill->transform().localScale();
        // Progress 0.45 gives half the bar, and anything above 0.9 stays at full width.
        s.x = std::min(1.f, load->progress / 0.9f);
        fill->transform().setLocalScale(s);
    }
}

void SplashNewButton::OnTouch() {
    if (SplashNew* s = splash.get()) s->SceneLoad();
}
