/*
 * Runs the chopper, the plane, their missiles and the explosion pool through simulated time and
 * checks positions, timers and counters at given seconds. The chopper fires from a queue of three
 * missiles at a sweeping marker; a missile bursts into a pooled explosion, hurts the car by
 * distance and then rejoins the queue. Both bosses count their defeat in the spawner's airBosses
 * and in GameSettings, and the spawner's _bossSpawned falls a little later. The swapped controls,
 * the loaded flag and the singletons outlive a scene, so each test has to start and end with them
 * cleared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/CameraFX.h"
#include "game/mobs/ChopperBehavior.h"
#include "game/mobs/ExplotionManager.h"
#include "game/mobs/Missile.h"
#include "game/mobs/PlaneMovement.h"
#include "game/mobs/Target.h"
#include "game/mobs/TrafficFixture.h"
#include "game/player/ButtonsControl.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/ShieldInLevel.h"

namespace {

// One frame. The time tolerances below are given in it, because a change is only seen once the
// frame has ended.
constexpr float kDt = 1.f / 60;

// The traffic scene plus a car with a body, its lane driving (asleep), its parameters and a
// shield, an explosion pool and a spawner that counts the bosses.
class AirBossTest : public TrafficTest {
  protected:
    // These point into the scene, which the engine owns; SetUp fills them anew for each test.
    MobManager* mm = nullptr;
    ExplotionManager* explosions = nullptr;
    Parametrs* params = nullptr;
    ShieldInLevel* shield = nullptr;

    // Replaces the traffic fixture's car with one that can be hurt and pushed. The car is built as
    // a template first and then instantiated, so the copy comes up with its lane driving already
    // disabled, and its body is kinematic and free of gravity so that it stands still at z = 75.
    void SetUp() override {
        TrafficTest::SetUp();
        ButtonsControl::inverseControl = false;
        Missile::loadedTime = false;
        engine.Destroy(car);
        kv::SceneObject* tpl = engine.CreateTemplate("BlastCar");
        auto* rb = tpl->AddComponent<kv::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        tpl->AddComponent<CarMovement>()->set_enabled(false);
        // Handling decides how long a blast pushes the car; the blast test below works out its
        // 2.75 seconds from this 5.
        tpl->AddComponent<Parametrs>()->handling = 5;
        car = engine.Instantiate(tpl, {1.25f, 0, 75}, kv::Quat(1, 0, 0, 0));
        params = car->GetComponent<Parametrs>();
        kv::SceneObject* bubble = engine.CreateObject("Shield", &car->transform());
        shield = bubble->AddComponent<ShieldInLevel>();
        params->shield = shield;
        pm->player = car;
        pm->_parametrs = params;
        // Missiles that land near the car do nothing unless a test lowers the shield.
        Shield(true);

        mm = MakeSpawner();
        // The spawner generates nothing by itself, so what a test meets is what it made.
        mm->generationOn = false;
        kv::SceneObject* xo = engine.CreateObject("ExplotionManager");
        explosions = xo->AddComponent<ExplotionManager>();
        // The explosion is assigned before the first frame below, so the manager has it when it
        // starts.
        explosions->explosion1 = Template("Explosion")->GetComponent<ExplosionController>();
        Frames(1);
    }
    // The static flags and instances are cleared before the base class takes the scene down; left
    // as they were, a later test would begin with swapped buttons or a dead instance.
    void TearDown() override {
        ButtonsControl::inverseControl = false;
        Missile::loadedTime = false;
        ChopperBehavior::ClearInstance();
        ExplotionManager::ClearInstance();
        CameraFX::ClearInstance();
        TrafficTest::TearDown();
    }

    void Shield(bool on) {
        // The time is so long that the shield cannot run out during a test; only the flag and the
        // active state change.
        shield->time = 1e9f;
        shield->shieldOn = on;
        shield->gameObject().SetActive(on);
    }
    // Puts the chopper 100 m behind the car. It moves to its own starting place in its first
    // frame, so a test has to step once before it reads the position, the marker or the missiles.
    ChopperBehavior* SpawnChopper() {
        kv::SceneObject* o = engine.Instantiate(
            Template("Chopper"), {0, 0, car->transform().position().z - 100}, kv::Quat(1, 0, 0, 0));
        return o->GetComponent<ChopperBehavior>();
    }
    // Distance along the road only, and without a sign: it does not tell whether the chopper is
    // ahead or behind.
    float Gap(const ChopperBehavior* c) const {
        return std::abs(car->transform().position().z - c->transform().position().z);
    }
    CarMovement* Drive() const { return car->GetComponent<CarMovement>(); }
    // Passing true includes inactive objects, which matters because missiles waiting in the queue
    // are inactive.
    std::vector<Missile*> Missiles() const { return engine.FindObjectsOfType<Missile>(true); }
};

}  // namespace

TEST_F(AirBossTest, TheChopperStartsAheadAndUpSwapsTheButtonsAndArmsThreeMissiles) {
    ChopperBehavior* c = SpawnChopper();
    // Creating the chopper swaps nothing yet; the buttons turn round in its first frame.
    EXPECT_FALSE(ButtonsControl::inverseControl);
    Frames(1);
    const kv::Vec3 p = c->transform().position();
    EXPECT_NEAR(p.z, 75 + 200, 1.f);
    EXPECT_NEAR(p.y, 13, 0.5f);
    EXPECT_TRUE(ButtonsControl::inverseControl);
    EXPECT_EQ(c->disactiveMissiles.size(), 3u);
    for (auto& m : c->disactiveMissiles) EXPECT_FALSE(m->gameObject().activeSelf());
    ASSERT_TRUE(c->target);
    EXPECT_TRUE(c->target->activeSelf());
    EXPECT_TRUE(c->chasingMode);
    // The first drift speed is the chopper's motion, not its distance from the origin.
    Frames(3);
    // Measured from the origin, the first step would be about 275 m in one frame, or 16,500 m/s,
    // far beyond this limit.
    EXPECT_LT(std::abs(c->energy), 10.f);
    // The rotors spin.
    const kv::Quat r0 = c->rotor->transform().localRotation();
    Frames(1);
    EXPECT_GT(kv::AngleBetween(r0, c->rotor->transform().localRotation()), 1.f);
}

TEST_F(AirBossTest, ALevelsFirstChopperIsTheOneMadeWhileItLoadedAndArmsItsOwnKitOnce) {
    // A spawner that knows the chopper, as a level's does.
    engine.DestroyImmediate(&mm->gameObject());
    kv::SceneObject* o = engine.CreateObject("MobManager");
    o->SetActive(false);
    mm = o->AddComponent<MobManager>();
    mm->chopperPrefab = Template("Chopper");
    o->SetActive(true);
    auto choppers = [this] { return engine.FindObjectsOfType<ChopperBehavior>(true); };
    ASSERT_EQ(choppers().size(), 1u);
    kv::Handle<ChopperBehavior> ready(choppers()[0]);
    EXPECT_FALSE(ready->gameObject().activeInHierarchy()) << "it waits, asleep";
    // A chopper that is waiting must not count as the current one, or other code would react to a
    // boss that is not there.
    EXPECT_EQ(ChopperBehavior::instance(), nullptr);
    ASSERT_EQ(Missiles().size(), 3u);
    for (Missile* m : Missiles()) EXPECT_FALSE(m->gameObject().activeInHierarchy());

    mm->targetGenerationMode = GenerationMode::Chopper;
    Frames(3);
    ASSERT_EQ(mm->currentGenerationMode(), GenerationMode::Chopper);
    EXPECT_EQ(mm->airBosses.chopperSpawned, 1);
    // Still one chopper and, below, three missiles: had the spawner made a fresh copy there would
    // be two and six.
    ASSERT_EQ(choppers().size(), 1u) << "no second copy";
    EXPECT_EQ(ChopperBehavior::instance(), ready.get());
    EXPECT_TRUE(ready->gameObject().activeInHierarchy());
    EXPECT_TRUE(ButtonsControl::inverseControl);
    EXPECT_EQ(ready->disactiveMissiles.size(), 3u);
    EXPECT_EQ(Missiles().size(), 3u) << "the kit made ahead is the one it fires";
    ASSERT_TRUE(ready->target);
    EXPECT_TRUE(ready->target->activeSelf());
}

// The two limits lie 30 m apart, so a chopper hovering around 100 m does not flip between its
// modes from frame to frame.
TEST_F(AirBossTest, ChaseTurnsIntoTheFiringRunWithin100MetresAndBackBeyond130) {
    ChopperBehavior* c = SpawnChopper();
    int frames = 0;
    // The frame limit, 30 seconds of game time, ends the loop if the chopper never closes in.
    while (!c->standardMode && frames < 60 * 30) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(c->standardMode) << "the chase never came within firing distance";
    EXPECT_LT(Gap(c), 100.f);
    EXPECT_GT(Gap(c), 90.f) << "it switches as it crosses 100 m, not later";
    EXPECT_LT(c->energy, 0.f) << "it drifts on toward the car at the speed it closed in";
    // Over a standing car it would drift past; hold it where it is to time its shots.
    c->energy = 0;
    // Missiles come at 0.25 to 1.25 s, then every 0.75 to 2 s.
    std::vector<float> shots;
    // Shots are noticed by watching the counter after each frame, so a recorded time can be up to
    // a frame late.
    int fired = mm->airBosses.missilesFired;
    const float start = kv::Time::time();
    // Four shots need at most 1.25 + 3 × 2 = 7.25 seconds, so ten leave room.
    while (shots.size() < 4 && kv::Time::time() - start < 10) {
        Frames(1);
        if (mm->airBosses.missilesFired != fired) shots.push_back(kv::Time::time() - start);
        fired = mm->airBosses.missilesFired;
    }
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_GE(shots[0], 0.25f - kDt);
    EXPECT_LE(shots[0], 1.25f + 2 * kDt);
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE(shots[i] - shots[i - 1], 0.75f - kDt);
        EXPECT_LE(shots[i] - shots[i - 1], 2.f + 2 * kDt);
    }
    // The car races off: beyond 130 m the chopper chases again.
    MoveCar(400);
    Frames(2);
    EXPECT_TRUE(c->chasingMode);
    EXPECT_FALSE(c->standardMode);
}

TEST_F(AirBossTest, AllThreeMissilesOutLeaveAFourthShotUnfiredAndAWreckedCarHoldsTheFire) {
    ChopperBehavior* c = SpawnChopper();
    Frames(1);
    // The shots are called directly, all in the same frame. Each takes a missile out of the queue;
    // the fourth finds it empty and must not be counted. The chopper is still chasing, so it adds
    // no shots of its own.
    for (int i = 0; i < 4; ++i) c->Fire();
    EXPECT_EQ(mm->airBosses.missilesFired, 3);
    EXPECT_TRUE(c->disactiveMissiles.empty());
    // Hang, flight, smoke: they are all back within 2.25 s.
    Frames(int(2.4f / kDt));
    EXPECT_EQ(c->disactiveMissiles.size(), 3u);

    c->playerIsKilled = true;
    const kv::Vec3 frozen = c->transform().position();
    c->Fire();
    Frames(120);
    EXPECT_EQ(mm->airBosses.missilesFired, 3);
    // Compared exactly, after two seconds: a chopper whose player is wrecked must not drift even
    // slightly, and it moves again once the flag is taken back.
    EXPECT_EQ(c->transform().position(), frozen);
    c->playerIsKilled = false;
    Frames(5);
    EXPECT_NE(c->transform().position(), frozen);
}

TEST_F(AirBossTest, AfterItsLifeTheChopperLeavesOnceAsOneAirBossDefeat) {
    const int defeatsBefore = GameSettings::planeDefeatNumber();
    // The test creates the boss itself, so it also sets the flag that tells the spawner a boss is
    // out.
    mm->_bossSpawned = true;
    // The scenario's storm wind, which the chopper calms as it pulls away.
    kv::SceneObject* fxo = engine.CreateObject("CameraFX");
    kv::SceneObject* windo = engine.CreateObject("Wind", &fxo->transform());
    kv::ParticleSystem* wind = windo->AddComponent<kv::ParticleSystem>();
    CameraFX* fx = fxo->AddComponent<CameraFX>();
    fx->wind = windo;
    Frames(1);
    fx->superWindOn();
    float calmedAt = -1;
    ChopperBehavior* c = SpawnChopper();
    // The chopper destroys itself during the loop; the handle then turns empty, where the plain
    // pointer would dangle.
    kv::Handle<ChopperBehavior> h(c);
    kv::Handle<kv::SceneObject> marker;
    float swappedBackAt = -1, goneAt = -1;
    const float t0 = kv::Time::time();
    for (int f = 0; f < int(45 / kDt) && goneAt < 0; ++f) {
        Frames(1);
        // The marker appears only in the chopper's first frame, so its handle is taken inside the
        // loop.
        if (h && !marker) marker = h->target;
        const float t = kv::Time::time() - t0;
        // The first second is left out, because the buttons are also unswapped before the chopper
        // has started.
        if (swappedBackAt < 0 && t > 1 && !ButtonsControl::inverseControl) swappedBackAt = t;
        if (calmedAt < 0 && wind->emission.rateOverTime < 25) calmedAt = t;
        if (!h) goneAt = t;
        if (t > 2 && t < 30) {
            ASSERT_TRUE(ButtonsControl::inverseControl) << "at " << t;
        }
    }
    // The end of its life in order: the wind calms at 32 s, the buttons go back at 35 s and the
    // chopper is gone at 37 s.
    EXPECT_NEAR(swappedBackAt, 35, 0.1f);
    EXPECT_NEAR(calmedAt, 32, 0.1f) << "the wind dies as the chopper drops back";
    EXPECT_FLOAT_EQ(wind->emission.rateOverTime, 5);
    EXPECT_NEAR(goneAt, 37, 0.1f);
    EXPECT_FALSE(marker) << "the aim marker goes before the chopper";
    EXPECT_EQ(GameSettings::planeDefeatNumber(), defeatsBefore + 1);
    EXPECT_EQ(mm->airBosses.chopperDefeated, 1);
    EXPECT_TRUE(mm->_bossSpawned);
    // The two waits bracket the delay: at about 1.6 s the flag must still be up, at about 1.8 s it
    // must be down.
    Frames(int(1.6f / kDt));
    EXPECT_TRUE(mm->_bossSpawned);
    Frames(int(0.2f / kDt));
    EXPECT_FALSE(mm->_bossSpawned) << "the spawner may bring the next boss 1.666 s later";
    // Another 3.3 seconds, longer than a missile's whole round of 2.25, so one fired late has had
    // time to finish.
    Frames(200);
    for (Missile* m : Missiles()) ADD_FAILURE() << "a missile outlived its chopper: " << m->name();
}

TEST_F(AirBossTest, AMissileLandsOnTheSweepingMarkerAndBurstsIntoAnExplosion) {
    ChopperBehavior* c = SpawnChopper();
    Frames(1);
    // Placed 100 m ahead of the car, which stands at z = 75, so that the flight starts from a
    // known point.
    c->transform().setPosition({0, 12, 175});
    c->Fire();
    Missile* m = c->missileHandler.get();
    ASSERT_NE(m, nullptr);
    Target* marker = c->target->GetComponent<Target>();
    // 18 frames are 0.3 s, and the hang takes 15 of them.
    Frames(18);  // the 0.25 s hang and the first powered frame
    ASSERT_TRUE(m->StartEngine);
    EXPECT_FALSE(Missile::loadedTime);
    // The aim is copied while the missile is under way. It is a prediction: the missile has to end
    // on this point, and the marker, which keeps sweeping, has to arrive there at the same time.
    const kv::Vec3 aim = m->estimatedTargetPosition;
    EXPECT_NEAR(std::abs(aim.x), 0, 5.01f);
    while (m->timeOfTravel < 1) Frames(1);
    // It burst where it aimed, and the marker had swept there in the same second.
    EXPECT_LT(glm::length(m->transform().position() - aim), 0.05f);
    EXPECT_LT(glm::length(marker->transform().position() - aim), 0.6f);
    EXPECT_TRUE(Missile::loadedTime);
    EXPECT_EQ(explosions->playing(), 1);
    // The smoke spreads, then the missile rejoins the queue.
    Frames(int(1.1f / kDt));
    EXPECT_FALSE(m->gameObject().activeSelf());
    // The missile rejoins at the back, behind the two that were not fired.
    EXPECT_EQ(c->disactiveMissiles.back().get(), m);
}

// Damage is missile damage × 0.5 / distance, so 0.5 at 2 m gives 0.125. The push is 9 × √(distance
// / 8), 4.5 at 2 m, directed away from the blast; it grows with the distance and stops, like the
// damage, at 8 m. For a blast on the car the distance is taken as 0.25 m, which gives 0.1 × 0.5 /
// 0.25 = 0.2 and no push.
TEST_F(AirBossTest, ABlastHurtsAndPushesByDistanceUnlessShielded) {
    struct Case {
        const char* what;
        float dx;  // blast x relative to the car (z and y the car's)
        bool shieldOn;
        float missileDamage, damage, push;
    };
    const float r2 = 0.125f;  // 0.5 × 0.5 / 2
    const Case cases[] = {
        {"2 m to the left", -2, false, 0.5f, r2, 9 * std::sqrt(2.f / 8)},
        {"2 m to the right", 2, false, 0.5f, r2, -9 * std::sqrt(2.f / 8)},
        {"7.9 m", -7.9f, false, 0.5f, 0.25f / 7.9f, 9 * std::sqrt(7.9f / 8)},
        {"8 m", -8, false, 0.5f, 0, 0},
        {"shielded at 2 m", -2, true, 0.5f, 0, 0},
        // No division by zero: a blast on the car counts as 0.25 m away.
        {"right on the car", 0, false, 0.1f, 0.1f * 0.5f / 0.25f, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Damage and push are left over from the case before, so both are cleared to measure each
        // blast alone.
        pm->_damage = 0;
        Drive()->extraforce = {};
        Shield(k.shieldOn);
        Missile::ShakePlayer(k.missileDamage, car->transform().position() + kv::Vec3(k.dx, 0, 0));
        EXPECT_NEAR(pm->damage(), k.damage, 1e-5f);
        EXPECT_TRUE(std::isfinite(pm->damage()));
        EXPECT_NEAR(Drive()->extraforce.force.x, k.push, 1e-4f);
        if (k.damage > 0) {
            // Handling 5 of 10: (1 − 0.5) × 1.5 + 2 seconds.
            EXPECT_FLOAT_EQ(Drive()->extraforce.forceTime, 2.75f);
            EXPECT_FLOAT_EQ(Drive()->extraforce.currentTime, 2.75f);
        }
    }
    // Four of the six cases count as hits; the one at 8 m and the shielded one do not.
    EXPECT_EQ(mm->airBosses.missileHits, 4);
}

TEST_F(AirBossTest, ThePlaneRushesPastShakesOnceHoldsAheadFallsBackAndLeavesAt42s) {
    mm->_bossSpawned = true;
    // The car itself stands still at z = 75, but the plane reads this speed for its lead: two
    // seconds of it add 80 m.
    pm->Speed = 40;
    kv::SceneObject* o = engine.Instantiate(Template("PlaneBoss"), {0, 0, 75 - 100}, kv::Quat(1, 0, 0, 0));
    PlaneMovement* p = o->GetComponent<PlaneMovement>();
    kv::Handle<PlaneMovement> h(p);
    const int defeatsBefore = GameSettings::planeDefeatNumber();
    const float t0 = kv::Time::time();
    float shakeAt = -1, goneAt = -1, maxY = 0;
    float zAt20 = 0, zAt34 = 0, zAt41 = 0, yAt1 = 0, yAt34 = 0;
    // True only for the frame within half a frame of the wanted second, so each sample is taken
    // once.
    auto at = [&](float t, float want) { return std::abs(t - want) < kDt / 2; };
    for (int f = 0; f < int(45 / kDt) && goneAt < 0; ++f) {
        Frames(1);
        const float t = kv::Time::time() - t0;
        // The plane is gone in this frame, so the loop has to stop before it reads a position
        // through the empty handle.
        if (!h) {
            goneAt = t;
            break;
        }
        const kv::Vec3 pos = h->transform().position();
        if (shakeAt < 0 && h->shaken()) shakeAt = t;
        maxY = std::max(maxY, pos.y);
        if (at(t, 1)) yAt1 = h->_y;
        if (at(t, 20)) zAt20 = pos.z - 75;
        if (at(t, 34)) {
            zAt34 = pos.z - 75;
            yAt34 = h->_y;
            EXPECT_FLOAT_EQ(h->_z, 100) << "the station has closed in exactly";
            EXPECT_NEAR(h->_swaying, 3.5f, 0.011f);
            EXPECT_FLOAT_EQ(h->_pitch, 2.5f);
        }
        if (at(t, 41)) zAt41 = pos.z - 75;
    }
    EXPECT_GT(shakeAt, 0.2f);
    EXPECT_LT(shakeAt, 2.f) << "it passes the car within its first seconds";
    EXPECT_FLOAT_EQ(yAt1, 5.5f);
    EXPECT_FLOAT_EQ(yAt34, 12.5f);
    EXPECT_GT(maxY, 12.5f);
    // Its station: 150 m (closing to 100) plus two seconds of the car's speed ahead of the car.
    EXPECT_NEAR(zAt20, 80 + 150 - 50 * (1 - std::cos(3.14159f * 10 / 22.5f)) / 2, 8.f);
    // By 34 s the closing is over: 100 m plus the 80 m from the speed.
    EXPECT_NEAR(zAt34, 180, 5.f);
    EXPECT_LT(zAt41, -40.f) << "it falls back behind the car";
    EXPECT_NEAR(goneAt, 42, 0.1f);
    EXPECT_EQ(GameSettings::planeDefeatNumber(), defeatsBefore + 1);
    EXPECT_EQ(mm->airBosses.planeDefeated, 1);
    Frames(int(1.75f / kDt));
    EXPECT_FALSE(mm->_bossSpawned);
}

TEST_F(AirBossTest, ASmoothChangeOfThreeSecondsTakes150PhysicsStepsAndEndsOnItsValue) {
    // A template with nothing but the movement, so the easing is tested without a model or
    // effects.
    kv::SceneObject* tpl = engine.CreateTemplate("BarePlane");
    tpl->AddComponent<PlaneMovement>();
    kv::SceneObject* o = engine.Instantiate(tpl, {0, 0, 0}, kv::Quat(1, 0, 0, 0));
    PlaneMovement* p = o->GetComponent<PlaneMovement>();
    // One physics step per frame: the pitch starts easing 2 s in, for 3 s.
    const float fixedDt = kv::Time::fixedDeltaTime();
    int steps = 0, firstMove = -1, done = -1;
    for (int i = 0; i < int(6 / fixedDt); ++i) {
        engine.Tick(fixedDt);
        ++steps;
        if (firstMove < 0 && p->_pitch != -6) firstMove = steps;
        if (done < 0 && p->_pitch == 2.5f) done = steps;
    }
    ASSERT_GT(firstMove, 0);
    // firstMove is the frame of the first step and done that of the last, so 150 steps lie 149
    // frames apart. The final value is compared exactly, since the easing has to land on 2.5 and
    // not merely come near it.
    EXPECT_EQ(done - firstMove, 150 - 1);
    EXPECT_EQ(p->_pitch, 2.5f) << "it stays there";
}

TEST_F(AirBossTest, ExplosionsPlayGrowFadeAndReturnToAPoolOf25) {
    Frames(1);
    ASSERT_EQ(explosions->explosionContainer.ElementsOutOfUse.size(), 25u);
    // One more than the pool holds: the extra request is dropped, and neither a new explosion is
    // made nor a playing one cut short.
    for (int i = 0; i < 26; ++i) explosions->MissileExplotionInitiation(float(i), 0, 100);
    EXPECT_EQ(explosions->playing(), 25) << "the 26th finds no free explosion";
    ExplosionController* x = explosions->explosionContainer.ElementsInUse.front();
    kv::Material* ring = x->__material;
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(x->_material, nullptr);
    // An explosion takes its first step as it is started, so the alpha is already (2 − 1/60) / 20,
    // about 0.099.
    EXPECT_NEAR(ring->GetColor("_TintColor").a, (2 - kDt) / 20, 1e-4f);
    float lastAlpha = 1, lastScale = 0;
    while (x->playing()) {
        EXPECT_LE(ring->GetColor("_TintColor").a, lastAlpha);
        EXPECT_GE(x->transform().localScale().x, lastScale);
        // The values are read before the frame is stepped, so after the loop lastScale belongs to
        // the last frame in which it was still playing; the full size is checked on the object
        // itself.
        lastAlpha = ring->GetColor("_TintColor").a;
        lastScale = x->transform().localScale().x;
        Frames(1);
    }
    EXPECT_GT(lastScale, 1.9f);
    EXPECT_NEAR(x->transform().localScale().x, x->ExplosionScale, 1e-4f)
        << "its last frame reaches the full size";
    EXPECT_NEAR(x->_material->GetVector("_ChannelFactor").x, x->MaxChanelFactor, 1e-4f);
    EXPECT_FALSE(x->gameObject().activeSelf());
    // All 25 started together, so the end of one is the end of all, and the pool is full again for
    // the next request.
    EXPECT_EQ(explosions->playing(), 0);
    explosions->MissileExplotionInitiation(0, 0, 100);
    EXPECT_EQ(explosions->playing(), 1);
    // Playing one again restarts it.
    ExplosionController* y = explosions->explosionContainer.ElementsInUse.front();
    Frames(30);
    y->Explode();
    // Half a second in, the timer is back at the full time less one frame, the same first step as
    // in a new explosion.
    EXPECT_NEAR(y->timer(), y->ExplosionTime - kDt, 1e-4f);
}

TEST_F(AirBossTest, AMissileStillFlyingWhenItsChopperLeavesGoesWithoutReportingBack) {
    ChopperBehavior* c = SpawnChopper();
    Frames(1);
    c->Fire();
    // Held by a handle, because the missile will destroy itself and the test has to see that
    // happen.
    kv::Handle<Missile> flying = c->missileHandler;
    c->DestroyMe();
    // The defeat must be counted once even if the chopper is told to go twice before it
    // disappears.
    c->DestroyMe();  // a second call counts nothing more
    Frames(1);
    EXPECT_EQ(mm->airBosses.chopperDefeated, 1);
    ASSERT_TRUE(flying);
    EXPECT_TRUE(flying->gameObject().activeSelf()) << "it flies on";
    // 2.5 seconds cover the missile's hang, flight and smoke.
    Frames(int(2.5f / kDt));
    EXPECT_FALSE(flying) << "after its smoke it is gone, with no chopper to go back to";
    // Inactive missiles are searched too, so this also shows that the two still waiting in the
    // queue went with the chopper.
    EXPECT_TRUE(Missiles().empty());
}
