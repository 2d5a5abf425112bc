// The rewarded video's reward. `RequestRewardedVideo` records the kind the player asked for and
// shows a video; the reward is granted once, when that video ran to its end, and never for a
// skipped or missing one. A rewarded-video panel can follow the outcome through `Watched`.
//
// Rewards: a health pack, a full tank, nitro (the run's store filled during a run, one unit of
// the profile's otherwise), a shield, or "ads.video_cash_reward" cash (default 100). A cash
// video's outcome also goes to the interface dispatcher's show channel (cash earned, or cash
// failure for a video not watched to its end), which the menu's cash panel follows.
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
