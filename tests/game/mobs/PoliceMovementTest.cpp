/*
 * Tests how a police car regulates its speed, dodges, attacks and is reset for reuse, against a
 * car kept at 30 units per second. The Police helper spawns a pursuit car in a chosen lane, state
 * and aggression, and Drive lets frames pass while renewing the car's velocity. Sensor flags are
 * set by hand, often followed by a direct call to Update, so a single reaction can be read before
 * a frame runs. Speed reactions show in speedMultipler, and the lock between lane changes shows in
 * fOBool.
 */
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/PoliceMovement.h"
#include "game/mobs/TrafficFixture.h"
#include "game/player/CarMovement.h"
#include "game/player/Sensor.h"

namespace {
using PS = PoliceMovement::PoliceState;
using LA = PoliceMovement::LevelsOfAggression;
}  // namespace

class PoliceTest : public TrafficTest {
  protected:
    kv::Rigidbody* carBody = nullptr;
    void SetUp() override {
        TrafficTest::SetUp();
        car->layer = CollisionLayers::Car;
        carBody = car->AddComponent<kv::Rigidbody>();
        // Without gravity and drag, the velocity set by the test holds through a frame.
        carBody->useGravity = false;
        carBody->drag = 0;
        // The component is present but disabled, so it does not drive the body while the test sets
        // the velocity.
        car->AddComponent<CarMovement>()->set_enabled(false);
        carBody->setVelocity({0, 0, 30});
    }
    // A pursuit police car dz along the road from the car (negative: behind), in lane 1, away
    // from the car's sensors' reach unless the test puts it there.
    PoliceMovement* Police(float dz, PS state, LA aggression, int lane = 1) {
        kv::SceneObject* o =
            engine.Instantiate(Template("PolicePursuit"),
                               kv::Vec3(CarMovement::TrackToX(lane), 0, car->transform().position().z + dz),
                               kv::Quat(1, 0, 0, 0));
        auto* p = o->GetComponent<PoliceMovement>();
        p->pState = state;
        p->Aggression = aggression;
        // Matches the lane of the spawn position, so the car does not begin by steering elsewhere.
        p->currentTrack = lane;
        p->_velocity = 30;
        return p;
    }
    // Keeps the car moving at its velocity while frames pass.
    void Drive(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(1.f / 60);
            // Renewed after each tick, so a change of speed within one frame does not build up
            // over the run.
            carBody->setVelocity({0, 0, 30});
        }
    }
};

// Each state's regulation against a car ahead of the police and behind it.
TEST_F(PoliceTest, EachStateRegulatesItsSpeedAgainstTheCar) {
    struct Case {
        PS state;
        float dz;  // police z minus car z
        int sign;  // of the change of speedMultipler
    } cases[] = {
        {PS::CHASE, -40, +1},    {PS::CHASE, 30, -1},       {PS::PURSUIT, -40, +1}, {PS::PURSUIT, 20, -1},
        {PS::OVERTAKE, -30, +1}, {PS::BE_OVERTAKEN, 5, -1}, {PS::NONE, -40, 0},
    };
    for (const Case& k : cases) {
        // Packs the case into one number: a state with value 2 and dz -40 traces as 1960.
        SCOPED_TRACE(int(k.state) * 1000 + int(k.dz));
        PoliceMovement* p = Police(k.dz, k.state, LA::PEACEFUL, 0);
        Drive(30);
        // The multiplier starts at 1. Half a second must move it by more than 0.05, up when the
        // police car is far behind and down when it is ahead or too close; NONE is the control
        // that must not move.
        const float change = p->speedMultipler - 1;
        if (k.sign > 0) {
            EXPECT_GT(change, 0.05f);
        }
        if (k.sign < 0) {
            EXPECT_LT(change, -0.05f);
        }
        if (k.sign == 0) {
            EXPECT_NEAR(change, 0, 1e-6f);
        }
        // Removed before the next case, so that two police cars do not meet on the road.
        engine.Destroy(&p->gameObject());
        Drive(1);
    }
}

TEST_F(PoliceTest, APursuitCarSettlesJustBehindTheCar) {
    PoliceMovement* p = Police(-40, PS::PURSUIT, LA::PEACEFUL, 0);
    // Twenty seconds to close a gap of 40. The distance is positive while the police car is
    // behind, so the bounds allow 8 behind to 2 ahead.
    Drive(60 * 20);
    const float d = p->DistanceToPlayer();
    EXPECT_GT(d, -2.f);
    EXPECT_LT(d, 8.f);
}

TEST_F(PoliceTest, NoRegulationInSlowMotionButTheBrakeStillWorks) {
    PoliceMovement* p = Police(-40, PS::PURSUIT, LA::PEACEFUL, 0);
    Drive(2);
    kv::Time::setTimeScale(0.5f);
    const float before = p->speedMultipler;
    // Called directly, so no frame passes and the multiplier can be compared exactly.
    p->Update();
    EXPECT_FLOAT_EQ(p->speedMultipler, before);
    p->sensorMain->isSmth = true;  // a truck ahead
    p->Update();
    // One braking Update takes off 2 percent: 1.2 would become 1.176.
    EXPECT_FLOAT_EQ(p->speedMultipler, before * 0.98f);
    // The time scale is global and would slow the tests that follow.
    kv::Time::setTimeScale(1);
}

TEST_F(PoliceTest, SomethingAheadMakesItDodgeAndBrake) {
    // NONE does not regulate speed, so the brake alone changes the multiplier and exactly 0.98 can
    // be expected.
    PoliceMovement* p = Police(-40, PS::NONE, LA::HARD, 1);
    Drive(1);
    p->sensorMain->isSmth = true;
    p->Update();
    // Cleared after one Update, so the brake is applied once and not again in the next frame.
    p->sensorMain->isSmth = false;
    EXPECT_FALSE(p->fOBool);
    Drive(1);
    // From lane 1 both neighbours are allowed, so either one passes.
    EXPECT_TRUE(p->currentTrack == 0 || p->currentTrack == 2);
    EXPECT_FLOAT_EQ(p->speedMultipler, 0.98f);
    Drive(31);  // HARD waits 0.5 s before the next change
    EXPECT_TRUE(p->fOBool);
}

TEST_F(PoliceTest, AttacksFollowTheAggression) {
    struct Case {
        LA aggression;
        bool swerves;
        PS stateAfter;
        bool doAttackAfter2s;
    } cases[] = {
        {LA::PEACEFUL, false, PS::CHASE, false},
        {LA::MEDIUM, true, PS::CHASE, false},
        {LA::HARD, true, PS::BE_OVERTAKEN, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.aggression));
        PoliceMovement* p = Police(0, PS::CHASE, k.aggression, 2);
        Drive(1);
        p->sensorLeft->isSmth = p->sensorLeft->isPlayer = true;  // the car is on its left
        p->Update();
        // A swerve goes towards the car, from lane 2 into lane 1.
        EXPECT_EQ(p->currentTrack, k.swerves ? 1 : 2);
        EXPECT_EQ(p->pState, k.stateAfter);
        p->sensorLeft->isSmth = p->sensorLeft->isPlayer = false;
        // 130 frames are about 2.17 seconds, just past the two seconds that a HARD attack lasts.
        Drive(130);
        EXPECT_EQ(p->doAttack, k.doAttackAfter2s);
        if (k.aggression == LA::HARD) {
            EXPECT_EQ(p->pState, PS::CHASE);  // back after the two seconds, now MEDIUM
            EXPECT_EQ(p->Aggression, LA::MEDIUM);
        }
        engine.Destroy(&p->gameObject());
        Drive(1);
    }
}

TEST_F(PoliceTest, AnEasyCarAtTheEdgeStaysInItsLane) {
    PoliceMovement* p = Police(-30, PS::NONE, LA::EASY, 3);
    Drive(1);
    // Lane 3 is the last lane, so a step of 1 has nowhere to go.
    p->ChangeTrack(1);
    EXPECT_EQ(p->currentTrack, 3);
    Drive(60 * 2);
    // Even the refused change closes the lock. EASY holds it for more than two seconds, against
    // half a second for HARD.
    EXPECT_FALSE(p->fOBool);
    Drive(60);
    EXPECT_TRUE(p->fOBool);
}

TEST_F(PoliceTest, TurnOffPoliceRemovesTheCarFromAnotherComponentsRoutine) {
    PoliceMovement* p = Police(-10, PS::BE_OVERTAKEN, LA::PEACEFUL);
    // The handle turns false once the object is destroyed, when a raw pointer could no longer be
    // tested.
    kv::Handle<kv::SceneObject> h(&p->gameObject());
    kv::SceneObject* runner = engine.CreateObject("Runner");
    auto* host = runner->AddComponent<Sensor>();  // any component can run it
    // The delay is 10 seconds, so the car is still there after 9 and gone after about 10.1.
    host->StartCoroutine(PoliceMovement::TurnOffPolice(kv::Handle<PoliceMovement>(p), true, 10));
    Drive(60 * 9);
    EXPECT_TRUE(h);
    Drive(60 + 5);
    EXPECT_FALSE(h);
}

TEST_F(PoliceTest, APooledPatrolCarStartsAfreshAtFullSpeed) {
    MobManager* mm = MakeSpawner(false, true);
    Frames(1);
    mm->AddPolice(2, 1);
    ASSERT_EQ(mm->mobCount, 1);
    PoliceMovement* p = mm->_mobs[0]->police->police.get();
    // These three fields are spoiled on purpose; the second AddPolice has to restore them.
    p->speedMultipler = 0.05f;  // braked behind a truck last time
    p->fOBool = false;
    p->pState = PS::BE_OVERTAKEN;
    MoveCar(1000);
    Frames(1);
    ASSERT_EQ(mm->mobCount, 0);
    mm->AddPolice(3, 1);
    // The same component shows that the car was reused, without which the reset checks below would
    // prove nothing.
    ASSERT_EQ(mm->_mobs[0]->police->police.get(), p);
    EXPECT_FLOAT_EQ(p->speedMultipler, 1);
    EXPECT_TRUE(p->fOBool);
    EXPECT_EQ(p->pState, PS::NONE);
    EXPECT_EQ(p->currentTrack, 3);
}

TEST_F(PoliceTest, TheSpeedRatioStaysFiniteWithTheCarStanding) {
    PoliceMovement* p = Police(-20, PS::NONE, LA::PEACEFUL);
    Drive(3);
    carBody->setVelocity({0, 0, 0});
    engine.Tick(1.f / 60);
    // Set to zero again after the tick, so the ratio is taken against a car that is standing
    // still, where a plain division by its speed would be infinite.
    carBody->setVelocity({0, 0, 0});
    EXPECT_TRUE(std::isfinite(p->SpeedRatio()));
    EXPECT_GT(p->SpeedRatio(), 1.f);
}
