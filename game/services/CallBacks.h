// The rewarded video's reward. `RequestRewardedVideo` records the kind the player asked for and
// shows a video; the reward is granted once, when that video ran to its end, and never for a
// skipped or missing one. A rewarded-video panel can follow the outcome through `Watched`.
//
// Rewards: a health pack, a full tank, a nitro, a shield, or "ads.video_cash_reward" cash
// (default 100).
#pragma once

#include <functional>

#include "engine/core/Component.h"

class CallBacks : public kv::Component {
    KV_COMPONENT(CallBacks)
  public:
    enum class AdmobRewardType { HEALTH = 0, FUEL_UP = 1, CASH = 2, NITRO = 3, SHIELD = 4 };
    static AdmobRewardType admobRewardType;
    static int rewardsGranted;

    static void RequestRewardedVideo(AdmobRewardType kind);
    // The provider's outcome of the video last requested.
    static void OnVideoFinished(bool completed);
    // Called with every outcome, after the grant.
    static std::function<void(bool success)>& Watched();
    static void Reset();

    void Update() override;
};
