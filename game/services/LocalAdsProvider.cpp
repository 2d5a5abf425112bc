/*
 * Plays a timed placeholder advert. Open freezes the game and builds the overlay, Tick counts real
 * seconds and watches for a skip, and Close undoes it all and reports the outcome. One advert
 * shows at a time, and one that gets no ticks leaves the game frozen, since both its end and the
 * right to skip depend on the elapsed time.
 */
#include "game/services/LocalAdsProvider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/player/MirvakInputManager.h"

void LocalAdsProvider::Open(float length, std::function<void(bool)> done) {
    // A second advert is refused, as it would save the frozen scale of 0 and the disabled touch as
    // the values to put back.
    if (showing_) {
        if (done) done(false);
        return;
    }
    showing_ = true;
    elapsed_ = 0;
    length_ = length;
    done_ = std::move(done);
    savedScale_ = kv::Time::timeScale();
    savedTouch_ = MirvakInputManager::Enable;
    kv::Time::setTimeScale(0);
    MirvakInputManager::Enable = false;
    if (kv::Engine* e = kv::Engine::CurrentOrNull()) {
        kv::SceneObject* o = e->CreateObject("placeholder advert");
        e->DontDestroyOnLoad(o);
        o->transform().setPosition({0, -5000, 0});
        kv::Camera* cam = o->AddComponent<kv::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;
        cam->depth = 1000;
        cam->clearFlags = kv::CameraClearFlags::SolidColor;
        cam->backgroundColor = {0.08f, 0.09f, 0.16f, 1};
        cam->cullingMask = 1u << kLayer;
        kv::SceneObject* t = e->CreateObject("text", &o->transform());
        t->layer = kLayer;
        t->transform().setLocalPosition({0, 0, 10});
        kv::TextMesh* text = t->AddComponent<kv::TextMesh>();
        text->setAnchor(kv::TextAnchor::MiddleCenter);
        text->setAlignment(kv::TextAlignment::Center);
        text->setCharacterSize(0.08f);
        text->setFontSize(60);
        text->setColor({1, 0.85f, 0.2f, 1});
        overlay_ = o;
        UpdateOverlay();
    }
}

void LocalAdsProvider::UpdateOverlay() {
    kv::SceneObject* o = overlay_.get();
    if (!o || o->transform().childCount() == 0) return;
    if (auto* t = o->transform().GetChild(0)->gameObject().GetComponent<kv::TextMesh>()) t->setText(Text());
}

void LocalAdsProvider::Close(bool completed) {
    if (!showing_) return;
    showing_ = false;
    if (kv::SceneObject* o = overlay_.get())
        if (kv::Engine* e = kv::Engine::CurrentOrNull()) e->Destroy(o);
    overlay_ = nullptr;
    kv::Time::setTimeScale(savedScale_);
    MirvakInputManager::Enable = savedTouch_;
    // The callback is moved out and called last, after the restore, because it may open the next
    // advert: that Open then saves the restored scale, and its own callback is not cleared.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(completed);
}

void LocalAdsProvider::ShowInterstitial() {
    Open(interstitialLength, nullptr);
}

void LocalAdsProvider::ShowRewardedVideo(std::function<void(bool completed)> done) {
    Open(videoLength, std::move(done));
}

void LocalAdsProvider::Tick(float realDt) {
    if (!showing_ || !(realDt > 0)) return;
    elapsed_ += realDt;
    // Checked before the skip, so a touch on the final frame still counts as completed.
    if (elapsed_ >= length_) return Close(true);
    // Input is read only when there is an overlay; without one, Skip has to be called directly.
    if (CanSkip() && overlay_.get() &&
        (kv::Input::anyKeyDown() || kv::Input::GetMouseButtonDown(0) || kv::Input::touchCount() > 0)) {
        Skip();
        return;
    }
    UpdateOverlay();
}

bool LocalAdsProvider::Skip() {
    if (!CanSkip()) return false;
    Close(false);
    return true;
}

std::string LocalAdsProvider::Text() const {
    if (!showing_) return "";
    if (CanSkip()) return "ADVERT   SKIP";
    // Rounding up counts from 5 down to 1 and never shows 0: at 3.2 s, 5 - 3.2 = 1.8 gives 2, and
    // at 5 s the skip text takes over.
    return "ADVERT   skip in " + std::to_string(int(std::ceil(skipAfter - elapsed_)));
}
