// The rewarded-video panel of a window (health, fuel, nitro, shield): while it is shown it follows
// the outcome of the video its window asked for. A completed video (granted by the ads layer)
// leaves through the panel's back button, and the nitro, shield and fuel panels go back to the run; a
// skipped or missing video shows the failure face instead of the watch button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/player/Touchable.h"

enum class EarnListenerChangeStatus_type : int { HEALTH = 0, FUEL = 1, NITRO = 2, SHIELD = 3 };

class EarnListenerChangeStatus : public kv::Component {
    KV_COMPONENT(EarnListenerChangeStatus)
  public:
    EarnListenerChangeStatus_type type = EarnListenerChangeStatus_type::HEALTH;
    kv::Handle<Touchable> back;
    kv::Handle<kv::SceneObject> watchVideo, failure;

    // Development builds only: the outcome comes from `adTestState` instead of the video.
    static bool adTest, adTestState;

    // Each showing starts from the watch button: a video missing last time may be ready now.
    void Start() override { PreparePanel(); }
    void OnEnable() override;
    void OnDisable() override;

    void Watched(bool success);
    void VideoNotAvailabe();
    void Succes();
    void Failure();
    void PreparePanel();
    // The reward kind of the ads layer this panel stands for.
    int rewardKind() const;
    // The panel that takes the next outcome (null when none is shown).
    static kv::Handle<EarnListenerChangeStatus>& Listening();
};
