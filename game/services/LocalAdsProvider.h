// A stand-in ad network that needs no network: a full-screen placeholder advert that stops the
// run while it shows, can be skipped once it has shown for `skipAfter` seconds, and closes by
// itself after its length. A rewarded video counts as completed only when it ran to its end;
// a skip is not a completion. Time is the real frame step given to `Tick`.
//
// While an advert shows, the time scale and touch state it found are kept and put back when it
// closes. With an engine running it covers the screen: a camera of its own, above every other,
// clears to the advert's colour and draws its text; once skipping is allowed any touch, click
// or key skips.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/services/IAdsProvider.h"

class LocalAdsProvider : public IAdsProvider {
  public:
    float interstitialLength = 8;
    float videoLength = 15;
    float skipAfter = 5;

    bool InterstitialReady() const override { return !showing_; }
    void ShowInterstitial() override;
    bool RewardedVideoReady() const override { return !showing_; }
    void ShowRewardedVideo(std::function<void(bool completed)> done) override;
    void Tick(float realDt) override;
    bool Showing() const override { return showing_; }

    bool CanSkip() const { return showing_ && elapsed_ >= skipAfter; }
    // Closes the advert early when skipping is allowed; false otherwise.
    bool Skip();
    // What the placeholder shows: "ADVERT", then the seconds to the skip or "SKIP".
    std::string Text() const;
    float Elapsed() const { return elapsed_; }

  private:
    void Open(float length, std::function<void(bool)> done);
    void Close(bool completed);

    void UpdateOverlay();

    // The layer only the advert's camera draws.
    static constexpr int kLayer = 31;
    kv::Handle<kv::SceneObject> overlay_;
    bool showing_ = false;
    float elapsed_ = 0;
    float length_ = 0;
    float savedScale_ = 1;
    bool savedTouch_ = true;
    std::function<void(bool)> done_;
};
