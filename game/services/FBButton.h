// A social button: share a score or a new record, invite friends, like the game's or the
// sibling game's page. Its display state shows one object group and makes it touchable only when
// set up; the social client's outcome grants the reward and reports it.
//
// A new record's share grants the run's score once per record (the lock "share_record" is taken
// with the run's score), so the same record cannot be shared again for cash.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/player/MenuButton.h"

class FBButton : public MenuButton {
    KV_COMPONENT(FBButton)
  public:
    enum class ShareTypes {
        shareNewScore = 0,
        shareApplication = 1,
        shareNewRecord = 2,
        likeApplicationFanpage = 3,
        likePellamFanpage = 4,
        facebooklikepage = 5
    };
    enum class State { SetUp, Loading, Failed, Finished, Disabled };
    using Group = std::vector<kv::Handle<kv::SceneObject>>;

    ShareTypes type = ShareTypes::shareNewScore;
    Group BeforeClickStuff, OnLoadingStuff, OnFaildStuff, OnProcessingFinishedStuff, OnDisabledStuff;
    bool processing = false;
    SWRVE_EventsManager::MenuButtonReport report;  // the touch's analytics report (scene data)

    void OnEnable() override;
    void OnTouch() override;
    using Touchable::OnTouch;
    void OnProcessingFinished(bool success);
    State state() const { return state_; }
    bool touchable() const { return state_ == State::SetUp; }

  private:
    void Show(State s);
    void ConsumeSuccess();
    State state_ = State::SetUp;
};
