// The menu's cash-for-a-video panel: when the cash video ends it either runs its success button
// (the reward was granted) or hides the offer and shows the failure face. It follows the
// interface dispatcher's show channel (cash earned, cash failure) while it exists.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/player/Touchable.h"

class CashRewardPanelInMenu : public kv::Component {
    KV_COMPONENT(CashRewardPanelInMenu)
  public:
    kv::Handle<Touchable> toshow;  // the offer's watch button
    kv::Handle<kv::SceneObject> onFaiulure;
    kv::Handle<Touchable> succes;  // pressed when the reward came

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnShow(int id);

  private:
    int token_ = 0;
};
