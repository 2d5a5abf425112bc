#include "game/services/LocalAdsProvider.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/player/MirvakInputManager.h"

void LocalAdsProvider::Open(float length, std::function<void(bool)> done) {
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
}

void LocalAdsProvider::Close(bool completed) {
    if (!showing_) return;
    showing_ = false;
    kv::Time::setTimeScale(savedScale_);
    MirvakInputManager::Enable = savedTouch_;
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
    if (elapsed_ >= length_) Close(true);
}

bool LocalAdsProvider::Skip() {
    if (!CanSkip()) return false;
    Close(false);
    return true;
}

std::string LocalAdsProvider::Text() const {
    if (!showing_) return "";
    if (CanSkip()) return "ADVERT   SKIP";
    return "ADVERT   skip in " + std::to_string(int(std::ceil(skipAfter - elapsed_)));
}
