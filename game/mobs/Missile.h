// One of the chopper's three missiles. Fired, it hangs for `distanceOftime` seconds (rising a
// little, engine off), then locks onto where the aim marker will be a second later and flies
// there in `travelTimeDuration` seconds, accelerating, its flame and smoke trail stretching out
// behind. At the aim point it bursts (an explosion from the level's pool and a blast that may
// hit the car), its smoke spreads and thins for a second, and it goes back to its chopper's
// queue (or away for good when the chopper has already left).
//
// The blast: nothing through a shield or from 8 m or more; closer, the damage alert shows, the
// car takes `missileDamage` × 0.5 / r damage and is pushed sideways, away from the blast, for
// 2 to 3.5 s depending on its handling.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

class ChopperBehavior;
class Target;

class Missile : public kv::Component {
    KV_COMPONENT(Missile)
  public:
    Missile() = default;
    Missile(const Missile& o);

    float distanceOftime = 0.25f;
    float travelTimeDuration = 1;
    float missileDamage = 0.5f;
    // How far behind the missile its smoke starts, per unit of flame length.
    float smokeOffset = 0.6f;
    kv::Handle<ChopperBehavior> chopper;
    kv::Handle<::Target> Target;
    kv::Handle<kv::SceneObject> Smoke;
    kv::Handle<kv::SceneObject> fire;

    float temporaryDistance = 0;
    float timeOfTravel = 0;
    bool StartEngine = false;
    bool afterImpact = false;
    bool explotionWosTriggered = false;
    kv::Vec3 estimatedTargetPosition{0};
    kv::Vec3 positionOnStartedEngine{0};
    kv::Quat startRotation{1, 0, 0, 0};
    kv::Quat endRotation{1, 0, 0, 0};

    // False while a missile is under power, true once one has burst: the marker re-locks on the
    // car between shots.
    static bool loadedTime;

    // The blast at `position` on the player's car.
    static void ShakePlayer(float damage, const kv::Vec3& position);

    void OnEnable() override;
    void Update() override;

  private:
    void TrailFaceLaunchPoint(kv::SceneObject* o) const;
};
