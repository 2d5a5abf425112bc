/*
 * Flies a missile through delay, powered flight and burst, all driven from Update by two clocks:
 * temporaryDistance counts the delay down, then timeOfTravel counts in units of
 * travelTimeDuration, with arrival at 1 and the end of the smoke at 2. The aim point and both
 * rotations are fixed once, when the engine starts. ShakePlayer applies the blast to the car, and
 * the missile then reports back to its chopper for reuse.
 */
#include "game/mobs/Missile.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/mobs/ChopperBehavior.h"
#include "game/mobs/ExplotionManager.h"
#include "game/mobs/MobManager.h"
#include "game/mobs/Target.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"
#include "game/player/ShieldInLevel.h"
#include "game/ui/Allerts.h"

bool Missile::loadedTime = false;

namespace {
// Closer than this a blast counts as this far: the damage rule divides by the distance.
constexpr float kMinBlastDistance = 0.25f;
}  // namespace

Missile::Missile(const Missile& o)
    : kv::Component(o),
      distanceOftime(o.distanceOftime),
      travelTimeDuration(o.travelTimeDuration),
      missileDamage(o.missileDamage),
      smokeOffset(o.smokeOffset),
      chopper(o.chopper),
      Target(o.Target),
      Smoke(o.Smoke),
      fire(o.fire) {}

// Enabling the object is what launches it: the clocks and flags start over here, so a reused
// missile flies afresh.
void Missile::OnEnable() {
    StartEngine = false;
    temporaryDistance = distanceOftime;
    timeOfTravel = 0;
    afterImpact = false;
    transform().setRotation(kv::LookRotation(kv::kForward));
}

// Turns the object toward the launch point with its up side toward the camera. The length check
// avoids normalizing a zero vector when the camera is at the object.
void Missile::TrailFaceLaunchPoint(kv::SceneObject* o) const {
    if (!o) return;
    kv::Vec3 up = kv::kUp;
    if (kv::Camera* cam = kv::Camera::main()) {
        kv::Vec3 toCam = cam->transform().position() - o->transform().position();
        if (glm::length(toCam) > 1e-4f) up = glm::normalize(toCam);
    }
    o->transform().LookAt(positionOnStartedEngine, up);
}

void Missile::Update() {
    const float dt = kv::Time::deltaTime();
    kv::Transform& tr = transform();
    kv::SceneObject* smoke = Smoke.get();
    kv::SceneObject* flame = fire.get();

    if (temporaryDistance > 0) {
        temporaryDistance -= dt;
        tr.setPosition(tr.position() + kv::Vec3(0, 0.1f * dt, 0));
        if (smoke) smoke->transform().setLocalScale(kv::Vec3(0));
        if (flame) flame->transform().setLocalScale(kv::Vec3(0));
        return;
    }
    timeOfTravel += dt / std::max(travelTimeDuration, 1e-3f);

    if (!StartEngine) {
        if (::Target* t = Target.get())
            estimatedTargetPosition = t->EstimatedTargetPosition(1);
        else
            estimatedTargetPosition = tr.position() + tr.forward() * 50.f;
        positionOnStartedEngine = tr.position();
        startRotation = tr.rotation();
        // LookAt serves only to work out the final rotation; the starting one is put back so the
        // turn can be blended.
        if (glm::length(estimatedTargetPosition - tr.position()) > 1e-4f) tr.LookAt(estimatedTargetPosition);
        endRotation = tr.rotation();
        tr.setRotation(startRotation);
        StartEngine = true;
        if (kv::AudioSource* a = GetComponent<kv::AudioSource>()) a->Play();
    }

    if (timeOfTravel < 1) {
        loadedTime = false;
        // The fourth power gives a slow start: at half the flight time the missile has covered
        // only 0.0625 of the way.
        const float a = std::pow(kv::Clamp01(timeOfTravel), 4.f);
        tr.setPosition(positionOnStartedEngine + (estimatedTargetPosition - positionOnStartedEngine) * a);
        // The turn toward the aim point is complete after the first tenth of the flight.
        tr.setRotation(glm::slerp(startRotation, endRotation, kv::Clamp01(timeOfTravel * 10)));
        TrailFaceLaunchPoint(flame);
        TrailFaceLaunchPoint(smoke);
        // Falls from 1 to about 0 over the flight and shifts length from flame to smoke. At half
        // time it is about 0.71, so the flame is 0.18 long and the smoke 0.07.
        const float wave = std::sin(1.57f * timeOfTravel + 1.57f);
        // Read before the flame is rescaled below, so the smoke is placed by the flame length of
        // the previous frame.
        const float fireZ = flame ? flame->transform().localScale().z : 0.f;
        if (smoke) smoke->transform().setLocalPosition(kv::Vec3(0, 0, -smokeOffset) * fireZ);
        if (flame) flame->transform().setLocalScale(kv::Vec3(1, 1, 4 * a * wave));
        if (smoke) smoke->transform().setLocalScale(kv::Vec3(1, 1, 4 * a * (1 - wave)));
        return;
    }

    if (!explotionWosTriggered) {
        // The flight ends on its aim point: the last powered frame stops short of it.
        if (!afterImpact) tr.setPosition(estimatedTargetPosition);
        if (ExplotionManager* em = ExplotionManager::instance())
            em->MissileExplotionInitiation(tr.position());
        explotionWosTriggered = true;
    }
    if (smoke) {
        TrailFaceLaunchPoint(smoke);
        // The width grows from 1 to 3 while the length shrinks from 4 to 0; at timeOfTravel 1.5
        // both are 2. The length starts where the powered flight left it, so the trail does not
        // jump.
        const float b = 2 * (timeOfTravel - 1) + 1;
        smoke->transform().setLocalScale(kv::Vec3(b, b, std::max(0.f, 4 * (2 - timeOfTravel))));
    }
    if (flame) flame->transform().setLocalScale(kv::Vec3(0));
    // The blast must hit once, though this branch runs in every frame until the smoke has gone.
    if (!afterImpact) {
        loadedTime = true;
        afterImpact = true;
        ShakePlayer(missileDamage, tr.position());
    }
    if (timeOfTravel > 2) {
        // OnEnable does not reset this flag; left set, the next flight would end without an
        // explosion.
        explotionWosTriggered = false;
        if (ChopperBehavior* c = chopper.get())
            c->MissileReportBack(this);
        else
            engine().Destroy(&gameObject());  // its chopper has gone: nobody to report to
    }
}

void Missile::ShakePlayer(float damage, const kv::Vec3& position) {
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    if (!car) return;
    if (ShieldInLevel::PlayerShielded()) return;
    Parametrs* par = car->GetComponent<Parametrs>();
    const kv::Vec3 carPos = car->transform().position();
    const float r = glm::length(position - carPos);
    if (r >= 8) return;
    // With damage 0.5 a blast 2 m away adds 0.125; anything nearer than 0.25 m adds 1.
    const float rr = std::max(r, kMinBlastDistance);
    if (kv::SceneObject* al = pm->allerter.get())
        if (Allerts* a = al->GetComponentInChildren<Allerts>(true)) a->damageAllert();
    if (MobManager* mm = MobManager::instance()) ++mm->airBosses.missileHits;
    pm->setDamage(pm->damage() + damage * 0.5f / rr);
    if (CarMovement* cm = pm->carMovement()) {
        const float push = 9 * std::sqrt(r / 8);
        // A blast at a smaller x than the car's pushes toward larger x, and otherwise the other
        // way.
        cm->extraforce.force = kv::Vec3(position.x < carPos.x ? push : -push, 0, 0);
        const int handling = par ? par->handling : 0;
        // Handling 0 gives 3.5 s, 4 gives 2.9 s and 10 gives 2 s; a car without Parametrs counts
        // as 0.
        cm->extraforce.forceTime = (1 - float(handling) / 10.f) * 1.5f + 2;
        cm->extraforce.currentTime = cm->extraforce.forceTime;
    }
}
