// What the game asks of an advertising network. The game never waits on one: a provider that
// has nothing ready says so, and one that shows an advert reports its end through the callback
// on the frame thread.
#pragma once

#include <functional>

class IAdsProvider {
  public:
    virtual ~IAdsProvider() = default;
    virtual bool InterstitialReady() const = 0;
    // Shows the interstitial and asks for the next one.
    virtual void ShowInterstitial() = 0;
    virtual bool RewardedVideoReady() const = 0;
    // `done(completed)`: true only when the video ran to its end.
    virtual void ShowRewardedVideo(std::function<void(bool completed)> done) = 0;
    // Real seconds since the last frame, for providers that run on the game's clock.
    virtual void Tick(float /*realDt*/) {}
    virtual bool Showing() const { return false; }
};

// No network: nothing is ever ready.
class NullAdsProvider : public IAdsProvider {
  public:
    bool InterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    bool RewardedVideoReady() const override { return false; }
    void ShowRewardedVideo(std::function<void(bool)> done) override {
        if (done) done(false);
    }
};
