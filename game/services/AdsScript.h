// Advertising: which provider serves the adverts, when an interstitial may show, and the
// rewarded videos.
//
// Contract:
// - The provider comes from the setting "ads.provider": "none" (the default: nothing is ever
//   ready, the game never waits) or "local" (the placeholder of `LocalAdsProvider`). A studio's
//   own network plugs in with `SetProvider`.
// - `OfferAdvert` shows an interstitial when one is ready, no advert is showing, at least
//   "ads.min_interval_s" (default 180) real seconds passed since the last one and fewer than
//   "ads.max_per_session" (default 10) were shown this session: the frequency cap that keeps the
//   many moments that offer one from showing a stream of them.
// - `Tick` (every frame, real step) drives the provider and the clock of the cap.
#pragma once

#include <functional>

#include "game/services/IAdsProvider.h"

class AdsScript {
  public:
    // An interstitial is ready to show.
    static bool InterstitialReady();
    // Shows an interstitial when the cap allows and one is ready.
    static void OfferAdvert();
    // Shows a rewarded video, or reports `done(false)` at once when none is ready.
    static void ShowRewardedVideo(std::function<void(bool completed)> done);

    static IAdsProvider& Provider();
    // Replaces the provider (not owned); null goes back to the one the settings name.
    static void SetProvider(IAdsProvider* provider);
    // Reads the settings.
    static void Configure();
    static void Tick(float realDt);
    static int ShownThisSession();
    static void Reset();
};
