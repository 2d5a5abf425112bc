// The chopper's aim marker on the road. It keeps an estimate of the car's position: while a
// missile is in the air the estimate runs on at the car's remembered speed (dead reckoning), and
// between shots it follows the car's real speed and is pulled back onto the car. The marker
// sweeps 5 m to either side of the road and runs a few metres ahead of the estimate.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Target : public kv::Component {
    KV_COMPONENT(Target)
  public:
    float _randomTime = 0;
    kv::Vec3 currentEstimatedPlayerPosition{0};
    float lerpedVelocityZ = 0;

    float RandomTime() const { return _randomTime; }
    void RandomTime(float t) { _randomTime = t; }

    // Where the marker will be `duration` seconds from now.
    kv::Vec3 EstimatedTargetPosition(float duration) const;
    // The estimate `time` seconds on at the remembered speed.
    kv::Vec3 EstimatedPlayerPosition(float x, float y, float z, float time) const;
    // The marker's place for an estimate (only its z counts) at sweep time t.
    static kv::Vec3 TargetPosition(float x, float y, float z, float time);
    static kv::Vec3 TargetPosition(const kv::Vec3& p, float time) {
        return TargetPosition(p.x, p.y, p.z, time);
    }

    void OnEnable() override;
    void Update() override;

  private:
    static bool CarState(kv::Vec3& position, float& velocityZ);
};
