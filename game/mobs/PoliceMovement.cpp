#include "game/mobs/PoliceMovement.h"

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/player/CarMovement.h"

void PoliceMovement::OnEnable() {
    doAttack = true;
}

void PoliceMovement::FixedUpdate() {
    const float dt = kv::Time::fixedDeltaTime();
    kv::Transform& t = transform();
    kv::Vec3 p = t.position() + t.forward() * (_velocity * speedMultipler * dt);
    const float targetX = CarMovement::TrackToX(currentTrack);
    p.x = kv::SmoothDamp(p.x, targetX, currentStrafeVelocity, 1.f / strafeSpeed, 5.5f, dt);
    t.setPosition(p);
}

kv::Routine PoliceMovement::TurnOffPolice(bool destroy, float time) {
    pState = PoliceState::BE_OVERTAKEN;
    Aggression = LevelsOfAggression::PEACEFUL;
    co_await kv::WaitForSeconds(time);
    if (destroy) engine().Destroy(&gameObject());
}
