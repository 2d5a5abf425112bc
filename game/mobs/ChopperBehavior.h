// The helicopter boss. For now it only hovers ahead of the car for its life time and then leaves;
// the chopper-and-missiles work completes it (flight phases, missiles, targets).
#pragma once

#include "engine/core/Component.h"
#include "game/util/SingletonBehaviour.h"

class ChopperBehavior : public SingletonBehaviour<ChopperBehavior> {
    KV_COMPONENT(ChopperBehavior)
  public:
    bool playerIsKilled = false;
    float lifeTime = 30;

    static ChopperBehavior* instance() { return SingletonBehaviour<ChopperBehavior>::instance(); }
    void Awake() override;
    void Start() override;
    void Update() override;
};
