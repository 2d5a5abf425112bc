// An advert network whose outcomes are given in advance, for tests and headless runs: each
// rewarded video takes the next scripted answer (watched to its end, skipped, or none ready;
// "none ready" once the script is empty), and interstitials are always ready and only counted.
#pragma once

#include <deque>
#include <functional>

#include "game/services/IAdsProvider.h"

class ScriptedAdsProvider : public IAdsProvider {
  public:
    enum class Video { Completed, Skipped, NotReady };
    void Script(Video v) { script_.push_back(v); }
    int interstitialsShown = 0;
    int videosShown = 0;

    bool InterstitialReady() const override { return true; }
    void ShowInterstitial() override { ++interstitialsShown; }
    // Asking uses up a "none ready" answer.
    bool RewardedVideoReady() const override {
        if (!script_.empty() && script_.front() == Video::NotReady) {
            script_.pop_front();
            return false;
        }
        return !script_.empty();
    }
    void ShowRewardedVideo(std::function<void(bool)> done) override {
        Video v = Video::NotReady;
        if (!script_.empty()) {
            v = script_.front();
            script_.pop_front();
        }
        if (v != Video::NotReady) ++videosShown;
        if (done) done(v == Video::Completed);
    }

  private:
    mutable std::deque<Video> script_;
};
