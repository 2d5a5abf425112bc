/*
 * Steers and drives the car by forces alone; the code here never writes its position. Commands
 * change the target lanes, `_turbo` and a few flags, Update turns `speed` into spring and damper
 * gains, and FixedUpdate converts all of that into forces on the body. Lane changes, steering
 * blocks and turbo run as coroutines that meet in `_steerBlock`, `_turbo` and `turboLocked`. Start
 * must find the rigidbody first, because FixedUpdate does nothing without it.
 */
#include "game/player/CarMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"

namespace {
// The upright torque grows with tan(angle); past this the car is on its side and the torque
// would only fling it.
constexpr float MaxUprightAngle = 80.0f;
// The lane-change delay divides by the forward speed: a car rolling backwards must not wait
// for ever.
constexpr float MaxLaneDelay = 0.5f;

PlayerManager::__Nitro* NitroStore() {
    PlayerManager* pm = PlayerManager::instance();
    return pm ? &pm->Nitro : nullptr;
}

bool NitroLeft() {
    PlayerManager::__Nitro* nitro = NitroStore();
    return nitro && !nitro->isEmpty();
}
}  // namespace

// Copies the tuning values only. Lanes, timers, flags and handles take their defaults, so a copy
// of a car in mid-turbo starts in lane 2 without turbo and looks up its own body in Start. A new
// tuning field has to be added to this list or copies will lose it.
CarMovement::CarMovement(const CarMovement& o)
    : kv::Component(o),
      massCenterOffset(o.massCenterOffset),
      verticalMassCenterOffset(o.verticalMassCenterOffset),
      frontSpringFactor(o.frontSpringFactor),
      rearSpringFactor(o.rearSpringFactor),
      speed(o.speed),
      frontDamping(o.frontDamping),
      rearDamping(o.rearDamping),
      turboDuration(o.turboDuration),
      turboBurning(o.turboBurning),
      turboStrength(o.turboStrength),
      turboValues(o.turboValues),
      frontSmooth(o.frontSmooth),
      rearSmooth(o.rearSmooth),
      flightStabilization(o.flightStabilization) {}

// Lane 2 gives 2 * 2.5 - 3.75 = 1.25.
float CarMovement::TrackToX(int i) {
    return float(i) * 2.5f - 3.75f;
}

int CarMovement::XToTrack(float x) {
    return int((x + 3.75f) / 2.5f);
}

kv::Rigidbody* CarMovement::body() const {
    return rb_.get();
}

int CarMovement::currentTrack() const {
    return XToTrack(transform().position().x);
}

void CarMovement::Start() {
    rb_ = GetComponent<kv::Rigidbody>();
    parametrs_ = GetComponent<Parametrs>();
    _turbo = 1;
    int a = 0;
    PlayerManager* pm = PlayerManager::instance();
    if (pm && pm->parametrs())
        a = pm->parametrs()->agility;
    else if (parametrs_)
        a = parametrs_->agility;
    const float frontSpan = 1.0f - 0.6f;
    const float rearSpan = 0.9f - 0.3f;
    // Agility replaces the template's spring factors. Agility 10 gives 1.0 in front and 0.9 at the
    // rear; agility 0 gives about 0.67 and 0.4. The front stays stiffer, so the nose leads.
    frontSpringFactor = 0.6f + frontSpan * float(a + 2) / 12.0f;
    rearSpringFactor = 0.3f + rearSpan * float(a + 2) / 12.0f;
    // Seeds the anchor history. From a zero history, a car starting at x = 1.25 would seem to move
    // sideways at 62.5 units per second in a first step of 0.02 s, and the dampers would throw it
    // aside.
    if (kv::Rigidbody* rb = rb_.get()) {
        kv::Vec3 com = rb->worldCenterOfMass();
        kv::Vec3 fwd = transform().forward();
        _prevAnchor1Pos = com + fwd * massCenterOffset;
        _prevAnchor2Pos = com - fwd * massCenterOffset;
    }
    turboValues = {turboDuration, turboBurning, turboStrength};
    UpdateGains();
}

void CarMovement::UpdateGains() {
    // Speed 16 gives (4 * 5 - 10) * 1.5 + 25 = 40, and speed 0 gives the minimum of 10. The
    // springs grow in proportion to this factor but the dampers only with its 0.6 power, so the
    // steering gets livelier as the car gets faster.
    factor = (std::sqrt(std::max(speed, 0.0f)) * 5 - 10) * 1.5f + 25;
    _frontSensitivity = frontSpringFactor * factor;
    _rearSensitivity = rearSpringFactor * factor;
    const float f06 = std::pow(std::max(factor, 0.0f), 0.6f);
    _frontDamping = frontSpringFactor * frontDamping * f06;
    _rearDamping = rearSpringFactor * rearDamping * f06;
}

void CarMovement::Update() {
    UpdateGains();
}

void CarMovement::FixedUpdate() {
    kv::Rigidbody* rb = rb_.get();
    if (!rb) return;
    const float dt = kv::Time::fixedDeltaTime();

    if (extraforce.currentTime > 0) {
        extraforce.currentTime -= kv::Time::smoothDeltaTime();
        // Guards the division. With `forceTime` 0.5 and 0.25 s left, half the impulse is applied
        // in this step.
        if (extraforce.forceTime > 0) {
            float k = std::clamp(extraforce.currentTime / extraforce.forceTime, 0.0f, 1.0f);
            if (k > 0) rb->AddForce(extraforce.force * k, kv::ForceMode::Impulse);
        }
    }

    ApplySpringForces(*rb, dt);

    // The timer is counted down only while it blocks. During that time pushForce is left out
    // entirely, including the braking it gives above the target speed.
    if (pushBlockTime < 0.01f)
        rb->AddForce(pushForce(), kv::ForceMode::Acceleration);
    else
        pushBlockTime -= dt;

    const kv::Vec3 u = transform().up();
    kv::Vec3 axis = glm::cross(u, kv::kUp);
    float axisLen = glm::length(axis);
    // The axis shrinks to nothing when the car is upright or exactly upside down. Dividing by its
    // length would then give NaN, so no torque is applied.
    if (axisLen > 1e-6f) {
        float angle = std::min(kv::AngleBetween(u, kv::kUp), MaxUprightAngle);
        // At 45 degrees the tangent is 1. Multiplying by the mass makes heavy and light cars of
        // the same shape right themselves alike.
        float k = std::tan(glm::radians(angle)) * flightStabilization * rb->mass;
        rb->AddTorque(axis / axisLen * k, kv::ForceMode::Force);
    }

    float y = transform().position().y;
    // The downforce grows with height, from nothing at y = -0.02 to 520 at y = 0.5. It is not
    // scaled by mass, so a heavy car is pulled down more gently.
    rb->AddForce(kv::Vec3(0, -1, 0) * (std::max(y + 0.02f, 0.0f) * 1000), kv::ForceMode::Force);
}

void CarMovement::ApplySpringForces(kv::Rigidbody& rb, float dt) {
    const kv::Vec3 com = rb.worldCenterOfMass();
    const kv::Vec3 fwd = transform().forward();
    const kv::Vec3 up = transform().up();
    const kv::Vec3 p1 = com + fwd * massCenterOffset + up * verticalMassCenterOffset;
    const kv::Vec3 p2 = com - fwd * massCenterOffset + up * verticalMassCenterOffset;
    // Sideways speed is taken from each anchor's own movement, so it includes the car's yaw, which
    // the body's velocity alone would miss. The positions are saved afterwards for the next step.
    const float s1 = dt > 0 ? (p1.x - _prevAnchor1Pos.x) / dt : 0;
    const float s2 = dt > 0 ? (p2.x - _prevAnchor2Pos.x) / dt : 0;
    _prevAnchor1Pos = p1;
    _prevAnchor2Pos = p2;
    // At a step of 0.02 s, 100 * 0.02 is clamped to 1 and the spring pulls straight at the lane
    // centre. Shorter steps or smaller smoothing values pull at a point part of the way there.
    const float t1 = kv::Lerp(p1.x, TrackToX(_track1), kv::Clamp01(frontSmooth * dt));
    const float t2 = kv::Lerp(p2.x, TrackToX(_track2), kv::Clamp01(rearSmooth * dt));
    rb.AddForceAtPosition(kv::Vec3((t1 - p1.x) * _frontSensitivity - s1 * _frontDamping, 0, 0), p1,
                          kv::ForceMode::Acceleration);
    rb.AddForceAtPosition(kv::Vec3((t2 - p2.x) * _rearSensitivity - s2 * _rearDamping, 0, 0), p2,
                          kv::ForceMode::Acceleration);
}

kv::Vec3 CarMovement::pushForce() const {
    if (death) return kv::Vec3(0);
    kv::Rigidbody* rb = rb_.get();
    const kv::Vec3 fwd = transform().forward();
    const kv::Vec3 vel = rb ? rb->velocity() : kv::Vec3(0);
    // The whole speed is compared while the car rolls forward. Rolling backwards (thrown back by
    // a hit, or sideways at a crawl) it would brake toward ever faster reversing: there the
    // signed forward speed is compared, so the drive pulls it forward again.
    const float along = glm::dot(vel, fwd);
    const float v = along < 0 ? along : glm::length(vel);
    // Proportional control: with a target of 15 and a speed of 13 the acceleration is 10. Above
    // the target it turns negative and brakes, which also slows the car after a turbo.
    return fwd * ((speed * _turbo - v) * 5);
}

void CarMovement::setTrack(int n) {
    StartCoroutine(LaneChange(n));
}

kv::Routine CarMovement::LaneChange(int n) {
    if (_steerBlock) co_return;
    kv::Rigidbody* rb = rb_.get();
    float vz = rb ? rb->velocity().z : 0;
    float denom = 0.5f * vz + 20;
    // The delay is the time the rear target lags behind the front one. With an offset of 1 and a
    // forward speed of 20 it is 1 / 30 s. At -40 the divisor is zero, hence the fallback.
    float d = std::abs(denom) > 1e-4f ? std::abs(massCenterOffset / denom) : MaxLaneDelay;
    d = std::min(d, MaxLaneDelay);
    if (n < -1 || n > 4) co_return;
    _track1 = n;
    co_await kv::WaitForSeconds(d);
    // The steering block is not tested again after the wait, so a block that begins meanwhile
    // cannot leave the two anchors in different lanes.
    _track2 = n;
}

// Takes effect at once and skips both the lane range check and the steering block, so the caller
// must pass a valid lane.
void CarMovement::SetBothTracksSimultaneously(int n) {
    _track1 = n;
    _track2 = n;
}

void CarMovement::BlockSteeringFor(float time) {
    // A second request does not extend a running block; the first duration stands.
    if (_steerBlock) return;
    StartCoroutine(SteerBlockFor(time));
}

kv::Routine CarMovement::SteerBlockFor(float time) {
    _steerBlock = true;
    co_await kv::WaitForSeconds(time);
    _steerBlock = false;
}

void CarMovement::SetNitroFlame(bool on) {
    if (Parametrs* p = parametrs_.get())
        if (kv::SceneObject* flame = p->nitroGFX.get()) flame->SetActive(on);
}

void CarMovement::KickFov(float units) {
    if (GameplayCameraManager* cam = GameplayCameraManager::instance())
        cam->fov += units * cam->turboFovChange;
}

void CarMovement::StartTurbo() {
    PlayerManager::__Nitro* nitro = NitroStore();
    if (!nitro || nitro->isEmpty() || turboLocked) return;
    if (!parametrs_) parametrs_ = GetComponent<Parametrs>();
    SetNitroFlame(true);
    // Started by name so that EndTurbo can stop it by the same name.
    StartCoroutine("Turbo", Turbo());
}

kv::Routine CarMovement::Turbo() {
    // Locked before the first wait, so StartTurbo cannot launch a second routine beside this one.
    turboLocked = true;
    const float now = kv::Time::time();
    if (!(_turboCooldown < now - _lastTurbo) || _turbo != 1 || _steerBlock) {
        co_await kv::WaitForFixedUpdate();
        turboLocked = false;
        // A refused start must not leave the flame burning with no turbo.
        if (_turbo == 1) SetNitroFlame(false);
        co_return;
    }
    _lastTurbo = now;
    // The duration serves as the minimum time between two starts. It does not limit the burn,
    // which lasts until the nitro is empty or EndTurbo stops it.
    _turboCooldown = turboDuration;
    _turbo = turboStrength;
    KickFov(3);
    while (NitroLeft()) {
        co_await kv::WaitForSeconds(0.1f);
        if (PlayerManager::__Nitro* nitro = NitroStore()) nitro->burn(0.1f);
    }
    SetNitroFlame(false);
    KickFov(-2);
    _turbo = 1;
    turboLocked = false;
}

void CarMovement::EndTurbo() {
    if (_turbo != 1) {
        // A stopped routine never reaches its own cleanup, so the lock and the multiplier are
        // reset here.
        StopCoroutine("Turbo");
        turboLocked = false;
        KickFov(-1);
        _turbo = 1;
        // Cuts the cooldown down to the time already spent. A turbo started at 10.0 and ended at
        // 10.3 leaves 0.3, so a new start is accepted as soon as the clock passes 10.3.
        _turboCooldown = kv::Time::time() - _lastTurbo;
    }
    SetNitroFlame(false);
}

void CarMovement::ResetTurboSettings() {
    turboDuration = turboValues[0];
    turboBurning = turboValues[1];
    turboStrength = turboValues[2];
}
