// The world bend of a level. So far only the bend's change speed, which the run state writes
// on a wreck and a continue, exists; the world-bending subsystem completes the class.
#pragma once

#include "engine/core/Component.h"

class CurvatureManager : public kv::Component {
    KV_COMPONENT(CurvatureManager)
  public:
    struct CurveParameters {
        float ChangeCurveSpeed = 1;
    };
    CurveParameters Parameters;
    static CurvatureManager* instance();
    void Awake() override;
    void OnDestroy() override;
};
