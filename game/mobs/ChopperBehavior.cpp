/*
 * Flies the boss through two alternating flights and a timed exit. The end-of-frame steps set the
 * depth and the wanted rotation, and the next Update applies them while easing height and sideways
 * offset, so both halves share calculatingPosition. A flight ends when its mode flag drops; its
 * next step then raises changingFlyingMode, and Update starts the other one. EndLife runs
 * alongside, drops the flags at 30 s and drives the depth itself until DestroyMe. Missiles leave
 * the queue in Fire and rejoin it in MissileReportBack.
 */
#include "game/mobs/ChopperBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/camera/CameraFX.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/mobs/Missile.h"
#include "game/mobs/MobManager.h"
#include "game/mobs/Target.h"
#include "game/modes/GamemodeManager.h"
#include "game/player/ButtonsControl.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"

namespace {

kv::Quat FromTo(const kv::Vec3& from, const kv::Vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    // A near-zero vector has no direction and dividing by its length would fail, so the result is
    // no rotation.
    if (lf < 1e-6f || lt < 1e-6f) return kv::Quat(1, 0, 0, 0);
    return glm::rotation(from / lf, to / lt);
}

kv::Quat Nlerp(const kv::Quat& a, kv::Quat b, float t) {
    t = kv::Clamp01(t);
    // q and -q are the same rotation; flipping the sign makes the blend take the shorter way
    // round.
    if (glm::dot(a, b) < 0) b = -b;
    kv::Quat q = a * (1 - t) + b * t;
    float len = glm::length(q);
    return len > 1e-6f ? q / len : b;
}

}  // namespace

// Compounds the 60 Hz factor over the frame: t = 0.5 over 1/30 s leaves 0.5 squared, so the result
// is 0.75, the same as two 60 Hz steps. The early return keeps t = 1 at 1 even for a zero-length
// frame, where the power would give 0.
float PerFrameLerpFactor(float t, float dt) {
    t = kv::Clamp01(t);
    if (t >= 1) return 1;
    return 1 - std::pow(1 - t, dt * 60.f);
}

// Copies the template settings alone. Flight state, marker, queue and kitMade_ start at their
// defaults, so a copy makes its own kit and never shares missiles with its source.
ChopperBehavior::ChopperBehavior(const ChopperBehavior& o)
    : SingletonBehaviour<ChopperBehavior>(o),
      startingLocation(o.startingLocation),
      startFireDistance(o.startFireDistance),
      startChasingAt(o.startChasingAt),
      speedOfHighScaling(o.speedOfHighScaling),
      missile(o.missile),
      targetPrefab(o.targetPrefab),
      rotor(o.rotor),
      backRotor(o.backRotor) {}

kv::Vec3 ChopperBehavior::CarPosition() const {
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    // With no car its own position stands in, so the measured distance is 0.
    return car ? car->transform().position() : transform().position();
}

float ChopperBehavior::CarZ() const {
    return CarPosition().z;
}

void ChopperBehavior::Awake() {
    SetInstance(this);
    if (PlayerManager* pm = PlayerManager::instance()) playerIsKilled = pm->killed();
}

void ChopperBehavior::Start() {
    // Every fight starts from the same marker state, whatever an earlier fight left.
    Missile::loadedTime = false;
    ButtonsControl::inverseControl = true;
    // Remembers that this chopper made the swap, so OnDestroy can undo it if the fight is cut
    // short.
    buttonsSwapped_ = true;
    if (GameplayCameraManager* cam = GameplayCameraManager::instance()) cam->SetChopperCamera();

    PrepareKit();
    if (kv::SceneObject* t = target.get()) {
        t->transform().setRotation(kv::Quat(1, 0, 0, 0));
        t->SetActive(true);
    }

    transform().setPosition(CarPosition() + kv::Vec3(0, 13, startingLocation));
    // Must follow the move: Update writes this whole vector back, and an old z would undo the jump
    // ahead of the car.
    calculatingPosition = transform().position();
    targetedRotation = transform().rotation();
    StartCoroutine("FlightSteps", FlightSteps());
    StartCoroutine("EndLife", EndLife());
}

void ChopperBehavior::PrepareKit() {
    if (kitMade_) return;
    kitMade_ = true;
    kv::Engine& e = engine();
    if (kv::SceneObject* tpl = targetPrefab.get()) {
        target = e.Instantiate(tpl);
    } else {
        kv::Log::Warning("ChopperBehavior", "no aim-marker template; the missiles aim at a bare marker");
        kv::SceneObject* bare = e.CreateObject("MissileTarget");
        bare->AddComponent<Target>();
        target = bare;
    }
    // Put away until Start shows it, since the kit may be made well before the fight.
    target->SetActive(false);

    // Room for all the missiles up front, so returning one doesn't allocate during the fight.
    disactiveMissiles.reserve(3);
    if (kv::SceneObject* tpl = missile.get()) {
        for (int i = 0; i < 3; ++i) {
            kv::SceneObject* copy = e.Instantiate(tpl, kv::Vec3(0, 1, 0), kv::Quat(1, 0, 0, 0));
            copy->SetActive(false);
            Missile* m = copy->GetComponent<Missile>();
            if (!m) {
                kv::Log::Warning("ChopperBehavior", "the missile template has no Missile component");
                e.Destroy(copy);
                // A copy that cannot act as a missile is dropped, leaving a shorter queue; with
                // none at all, Fire does nothing.
                continue;
            }
            m->chopper = this;
            m->Target = target->GetComponent<::Target>();
            disactiveMissiles.push_back(m);
        }
    } else {
        kv::Log::Warning("ChopperBehavior", "no missile template; the chopper cannot fire");
    }
}

kv::Quat ChopperBehavior::ChaseAim() const {
    const float t = kv::Time::time();
    // The sway repeats about every 12.6 s (2 pi / 0.5).
    kv::Quat tilt = FromTo(kv::kForward + kv::kUp, kv::Vec3(3 * std::sin(0.5f * t), 1, 3));
    kv::Quat look = FromTo(transform().position(), CarPosition());
    return Nlerp(tilt, look, 0.7f);
}

kv::Quat ChopperBehavior::MovingTilt() const {
    const float t = kv::Time::time();
    return FromTo(kv::kForward + 0.5f * kv::kUp, kv::Vec3(3 * std::sin(0.5f * t), 1, 2));
}

void ChopperBehavior::Update() {
    // Leaving here freezes the chopper: the flight routine still runs, but nothing it works out
    // reaches the transform.
    if (playerIsKilled) return;
    const float dt = kv::Time::deltaTime();
    if (changingFlyingMode) {
        if (chasingMode)
            ChasePlayer();
        else if (standardMode)
            StandardStuff();
    }
    kv::Transform& tr = transform();
    const kv::Vec3 pos = tr.position();
    // A flight raises this flag as it begins, so the sideways offset is drawn once and held for
    // that flight.
    if (changeXOfset) {
        changeXOfset = false;
        randomXOfset = float(kv::Random::Range(-5, 5));
    }
    // Eased from the real position by dt, which closes about 1/60 of the gap per frame at 60
    // frames a second.
    calculatingPosition.x = kv::Lerp(pos.x, CarPosition().x + randomXOfset, dt);
    tr.setRotation(Nlerp(tr.rotation(), targetedRotation, dt));
    calculatingPosition.y = kv::Lerp(pos.y, WantedHigh, dt * speedOfHighScaling);
    tr.setPosition(calculatingPosition);

    // Taken from absolute time, so no angle has to be stored; 690 degrees a second is just under
    // two turns.
    const float spin = kv::Time::time() * 690.f;
    if (kv::SceneObject* r = rotor.get()) r->transform().setLocalEulerAngles(kv::Vec3(-90, spin, 0));
    if (kv::SceneObject* r = backRotor.get()) r->transform().setLocalEulerAngles(kv::Vec3(spin, 0, 0));
}

// The two flight routines run one step at the end of every frame, from one routine that lives
// as long as the chopper: switching between them starts nothing new (and allocates nothing).
// A flight begins with its set-up and its first step at once, as a routine started then would.
kv::Routine ChopperBehavior::FlightSteps() {
    while (true) {
        co_await kv::WaitForEndOfFrame();
        if (flight_ == Flight::Chase)
            ChaseStep();
        else if (flight_ == Flight::Standard)
            StandardStep();
    }
}

void ChopperBehavior::ChasePlayer() {
    chaseProgress_ = 0;
    // Remembering where the chopper is (not z = 0) keeps the first drift speed sane.
    rememberedZ_ = transform().position().z;
    speedOfHighScaling = 1;
    WantedHigh = 6;
    changingFlyingMode = false;
    changeXOfset = true;
    flight_ = Flight::Chase;
    ChaseStep();
}

void ChopperBehavior::ChaseStep() {
    // The flag is dropped at the end of an earlier step, so that step still completes and the
    // handover happens here, one step later.
    if (!chasingMode) {
        changingFlyingMode = true;
        flight_ = Flight::None;
        return;
    }
    const float dt = kv::Time::deltaTime();
    const float z = transform().position().z;
    const float carZ = CarZ();
    // The factor starts at 0 and grows by 1 in 40 s, so the approach begins gently: after 4 s it
    // closes a tenth of the gap per 1/60 s.
    calculatingPosition.z = kv::Lerp(z, carZ, PerFrameLerpFactor(chaseProgress_, dt));
    if (!playerIsKilled) chaseProgress_ += dt / 40;
    if (std::abs(carZ - z) < startFireDistance) {
        chasingMode = false;
        standardMode = true;
    }
    // Speed in metres per 1/60 s, which the firing run inherits: 1 m in 1/30 s gives 0.5. A
    // zero-length frame keeps the last value instead of dividing by zero.
    if (dt > 0) energy = (z - rememberedZ_) / (dt * 60.f);
    targetedRotation = ChaseAim();
    rememberedZ_ = z;
}

void ChopperBehavior::StandardStuff() {
    speedOfHighScaling = 1;
    WantedHigh = 12;
    fireTimer_ = kv::Random::Range(0.25f, 1.25f);
    changingFlyingMode = false;
    changeXOfset = true;
    flight_ = Flight::Standard;
    StandardStep();
}

void ChopperBehavior::StandardStep() {
    if (!standardMode) {
        changingFlyingMode = true;
        flight_ = Flight::None;
        return;
    }
    const float dt = kv::Time::deltaTime();
    const float frames = dt * 60.f;
    const float z = transform().position().z;
    calculatingPosition.z = z + energy * frames;
    // Loses 1% per 1/60 s, so about 55% of the speed is left after one second.
    if (!playerIsKilled) energy *= std::pow(0.99f, frames);
    // With the defaults a chase ends below 100 m and resumes beyond 130 m; the gap between them
    // stops the flights from flipping back and forth at one distance.
    if (std::abs(CarZ() - z) > startChasingAt) {
        chasingMode = true;
        standardMode = false;
    }
    fireTimer_ -= dt;
    if (fireTimer_ < 0) {
        Fire();
        fireTimer_ = kv::Random::Range(0.75f, 2.f);
    }
    targetedRotation = MovingTilt();
}

void ChopperBehavior::Fire() {
    if (playerIsKilled || disactiveMissiles.empty()) return;
    Missile* m = disactiveMissiles.front().get();
    // Removed before the null check, so a missile that no longer exists leaves the queue and costs
    // one shot instead of blocking the rest.
    disactiveMissiles.erase(disactiveMissiles.begin());
    if (!m) return;
    missileHandler = m;
    // Placed before it is activated, so it comes alive at the chopper and not where it was put
    // away.
    m->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    m->gameObject().SetActive(true);
    if (MobManager* mm = MobManager::instance()) ++mm->airBosses.missilesFired;
}

void ChopperBehavior::MissileReportBack(Missile* m) {
    if (!m) return;
    missileHandler = m;
    m->gameObject().SetActive(false);
    // After the fight nothing would fire it again, so a late missile is destroyed instead of
    // queued.
    if (destroyed_) {
        engine().Destroy(&m->gameObject());
        return;
    }
    disactiveMissiles.push_back(m);
}

kv::Routine ChopperBehavior::EndLife() {
    float g = 0, s = 0;
    co_await kv::WaitForSeconds(30);
    // With both modes off, the running flight's next step goes idle. It raises changingFlyingMode
    // again, but Update then finds no mode to start.
    chasingMode = standardMode = changingFlyingMode = false;
    kv::Handle<ChopperBehavior> self(this);
    // Seven seconds matches the loops below, which share g and end at 2, 5 and 7 s. The handle
    // covers a chopper removed earlier.
    Invoke("DestroyMe", 7, [self] {
        if (ChopperBehavior* c = self.get()) c->DestroyMe();
    });
    // Drop back behind the car.
    while (g < 2) {
        const float dt = kv::Time::deltaTime();
        calculatingPosition.z = kv::Lerp(transform().position().z, CarZ() - 50, PerFrameLerpFactor(s, dt));
        s += dt * 0.25f;
        targetedRotation = ChaseAim();
        g += dt;
        co_await kv::WaitForEndOfFrame();
    }
    if (kv::SceneObject* t = target.get()) engine().Destroy(t);
    if (CameraFX* fx = CameraFX::instance()) fx->superWindOff();
    // Each leg restarts its factor from 0, so the change of direction begins softly.
    s = 0;
    // Overtake the car off to the side...
    while (g < 5) {
        const float dt = kv::Time::deltaTime();
        // Only sets the goal; Update eases x toward it, so the chopper slides aside instead of
        // jumping.
        randomXOfset = -15;
        calculatingPosition.z = kv::Lerp(transform().position().z, CarZ() + 50, PerFrameLerpFactor(s, dt));
        s += dt / 20;
        targetedRotation = ChaseAim();
        g += dt;
        co_await kv::WaitForEndOfFrame();
    }
    ButtonsControl::inverseControl = false;
    // Cleared along with the swap, so OnDestroy leaves the buttons alone from here on.
    buttonsSwapped_ = false;
    s = 0;
    // ...and leave.
    while (g < 7) {
        const float dt = kv::Time::deltaTime();
        randomXOfset = -40;
        calculatingPosition.z = kv::Lerp(transform().position().z, CarZ() + 200, PerFrameLerpFactor(s, dt));
        s += dt / 20;
        targetedRotation = ChaseAim();
        g += dt;
        co_await kv::WaitForEndOfFrame();
    }
}

void ChopperBehavior::DestroyMe() {
    if (destroyed_) return;
    destroyed_ = true;
    kv::Engine& e = engine();
    // Covers the queued missiles; those still in flight are destroyed when they report back,
    // because destroyed_ is already set.
    for (kv::Handle<Missile>& h : disactiveMissiles)
        if (Missile* m = h.get()) e.Destroy(&m->gameObject());
    disactiveMissiles.clear();
    GameSettings::planeDefeatNumber(GameSettings::planeDefeatNumber() + 1);
    if (GamemodeManager* gm = GamemodeManager::instance()) gm->bossActive = false;
    if (MobManager* mm = MobManager::instance()) {
        ++mm->airBosses.chopperDefeated;
        kv::Handle<MobManager> h(mm);
        mm->Invoke("TheBossHasJustDied", 1.666f, [h] {
            if (MobManager* m = h.get()) m->TheBossHasJustDied();
        });
    }
    e.Destroy(&gameObject());
}

void ChopperBehavior::OnDestroy() {
    destroyed_ = true;
    // Removed before its timeline gave the buttons back (the level ended mid-fight).
    if (buttonsSwapped_) ButtonsControl::inverseControl = false;
    // Gives up the instance slot only if it still holds this chopper, so a newer one stays
    // registered.
    if (Stored().get() == this) ClearInstance();
}
