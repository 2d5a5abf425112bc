// The persistent analytics object's component: it lives across scene loads (a later instance
// removes itself) and drives the events manager's start-up and timed reports.
#pragma once

#include "engine/core/Component.h"

class KeepSWRVEOnLoad : public kv::Component {
    KV_COMPONENT(KeepSWRVEOnLoad)
  public:
    static bool objectCreated;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    int sceneSub_ = -1;
    bool owner_ = false;
};
