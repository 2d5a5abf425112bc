/*
 * Routes advert requests to one provider and caps how often interstitials show. The functions
 * share one static state: the providers, the limits, a clock and the count. Provider picks the one
 * set with SetProvider, then the one Configure chose, then the null one, so calls made before
 * Configure still work. Tick must run each frame, since the cap's clock moves only there.
 */
#include "game/services/AdsScript.h"

#include <memory>

#include "engine/prefs/ServiceSettings.h"
#include "game/profile/GameSettings.h"
#include "game/services/LocalAdsProvider.h"

namespace {
struct State {
    NullAdsProvider none;
    std::unique_ptr<LocalAdsProvider> local;
    IAdsProvider* configured = nullptr;
    IAdsProvider* injected = nullptr;
    double minInterval = 180;
    int maxPerSession = 10;
    double now = 0;
    // Far enough in the past that the first offer passes the interval check: 0 - (-1e9) exceeds
    // 180.
    double lastShown = -1e9;
    int shown = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void AdsScript::Configure() {
    State& s = S();
    const kv::ServiceSettings& settings = kv::ServiceSettings::Instance();
    s.minInterval = settings.GetNumber("ads.min_interval_s", 180);
    s.maxPerSession = int(settings.GetNumber("ads.max_per_session", 10));
    std::string provider = settings.GetString("ads.provider", "none");
    if (provider == "local") {
        s.local = std::make_unique<LocalAdsProvider>();
        s.local->videoLength = float(settings.GetNumber("ads.video_length_s", 15));
        s.local->interstitialLength = float(settings.GetNumber("ads.interstitial_length_s", 8));
        s.configured = s.local.get();
    } else {
        s.configured = &s.none;
    }
}

IAdsProvider& AdsScript::Provider() {
    State& s = S();
    if (s.injected) return *s.injected;
    return s.configured ? *s.configured : s.none;
}

void AdsScript::SetProvider(IAdsProvider* provider) {
    S().injected = provider;
}

bool AdsScript::InterstitialReady() {
    return Provider().InterstitialReady();
}

void AdsScript::OfferAdvert() {
    State& s = S();
    IAdsProvider& p = Provider();
    // A player who bought the removal of adverts sees none.
    if (!GameSettings::ShowAdverts()) return;
    if (p.Showing() || s.shown >= s.maxPerSession || s.now - s.lastShown < s.minInterval) return;
    if (!p.InterstitialReady()) return;
    p.ShowInterstitial();
    // The interval runs from the start of the advert: shown at 200 with a 180 s interval, the next
    // can come at 380. Rewarded videos change neither this time nor the count.
    s.lastShown = s.now;
    ++s.shown;
}

void AdsScript::ShowRewardedVideo(std::function<void(bool completed)> done) {
    IAdsProvider& p = Provider();
    if (p.Showing() || !p.RewardedVideoReady()) {
        if (done) done(false);
        return;
    }
    p.ShowRewardedVideo(std::move(done));
}

void AdsScript::Tick(float realDt) {
    // A zero, negative or NaN step leaves the clock alone, though the provider still receives it.
    if (realDt > 0) S().now += realDt;
    Provider().Tick(realDt);
}

int AdsScript::ShownThisSession() {
    return S().shown;
}

void AdsScript::Reset() {
    S() = State{};
}
