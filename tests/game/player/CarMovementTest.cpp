#include <cmath>

#include "engine/core/Time.h"
#include "game/player/CarCenterOfMass.h"
#include "game/player/RunFixture.h"

namespace {

TEST(LaneGeometry, TracksAndXMapBothWays) {
    struct Case {
        float x;
        int track;
    };
    const Case toTrack[] = {{-5, 0}, {-7, -1}, {3.74f, 2}, {6.0f, 3}, {6.25f, 4}, {-3.75f, 0}, {1.25f, 2}};
    for (const Case& c : toTrack) EXPECT_EQ(CarMovement::XToTrack(c.x), c.track) << "x = " << c.x;
    const float xs[] = {-6.25f, -3.75f, -1.25f, 1.25f, 3.75f, 6.25f};
    for (int i = -1; i <= 4; ++i) EXPECT_FLOAT_EQ(CarMovement::TrackToX(i), xs[i + 1]);
}

class CarMovementTest : public RunTest {};

TEST_F(CarMovementTest, CentreOfMassIsSetInTheBodysOwnSpace) {
    engine->BeginBuild();
    kv::SceneObject* car = engine->CreateObject("Car");
    car->transform().setPosition({10, 0, 75});
    car->AddComponent<kv::Rigidbody>()->useGravity = false;
    auto* com = car->AddComponent<CarCenterOfMass>();
    kv::SceneObject* a = engine->CreateObject("A", &car->transform());
    a->transform().setLocalPosition({0.5f, 0.4f, 0.5f});
    kv::SceneObject* b = engine->CreateObject("B", &car->transform());
    b->transform().setLocalPosition({-0.5f, 0.4f, 0.5f});
    com->points = {a, b};
    com->centerOffset = 0.2f;
    engine->EndBuild();
    Step(1);
    const kv::Vec3 local = car->GetComponent<kv::Rigidbody>()->centerOfMass();
    EXPECT_NEAR(local.x, 0, 1e-4f);
    EXPECT_NEAR(local.y, 0.4f, 1e-4f);
    EXPECT_NEAR(local.z, 0.7f, 1e-4f) << "not the world position 75 units away";
}

TEST_F(CarMovementTest, RunStartPlacesTheCarAndDerivesTheSpringsFromAgility) {
    StartRun();
    ASSERT_NE(car(), nullptr);
    EXPECT_TRUE(car()->enabled());
    EXPECT_EQ(car()->track(), 2);
    EXPECT_NEAR(pm->player->transform().position().x, 1.25f, 1e-3f);
    Step(1);  // the car's own first frame
    // agility 4: 0.6 + 0.4 * 6 / 12 and 0.3 + 0.6 * 6 / 12
    EXPECT_FLOAT_EQ(car()->frontSpringFactor, 0.6f + (1.0f - 0.6f) * 6.0f / 12.0f);
    EXPECT_FLOAT_EQ(car()->rearSpringFactor, 0.3f + (0.9f - 0.3f) * 6.0f / 12.0f);
    pm->Speed = 25;
    Step(1);
    EXPECT_NEAR(car()->factor, (std::sqrt(car()->speed) * 5 - 10) * 1.5f + 25, 1e-3f);
}

TEST_F(CarMovementTest, TwoQuickLaneChangesMoveTheFrontTargetFirstAndTheRearAfterEachDelay) {
    StartRun();
    Step(2);
    pm->Speed = 60;
    body()->setVelocity({0, 0, 60});
    CarMovement& cm = *car();
    // With v.z = 60 the rear follows 1 / (0.5 * 60 + 20) = 0.02 s later.
    cm.setTrack(1);
    EXPECT_EQ(cm._track1, 1);
    EXPECT_EQ(cm._track2, 2);
    Step(1);  // 0.0167 s: the first delay has not ended
    EXPECT_EQ(cm._track2, 2);
    cm.setTrack(0);
    EXPECT_EQ(cm._track1, 0);
    EXPECT_EQ(cm._track2, 2);
    Step(1);  // 0.033 s: the first delay ended
    EXPECT_EQ(cm._track2, 1);
    Step(1);  // 0.05 s: the second too
    EXPECT_EQ(cm._track2, 0);

    // Lane -1 (the edge) is accepted, one further is dropped; so is any request while blocked.
    cm.setTrack(-1);
    EXPECT_EQ(cm.track(), -1);
    cm.setTrack(-2);
    EXPECT_EQ(cm.track(), -1);
    cm.BlockSteeringFor(0.5f);
    cm.setTrack(1);
    EXPECT_EQ(cm.track(), -1);
    cm.BlockSteeringFor(5);  // a running block is not extended
    StepSeconds(0.55f);
    EXPECT_FALSE(cm.steerBlock());
    cm.setTrack(1);
    EXPECT_EQ(cm.track(), 1);
}

// Both road edges are lanes a change may go to; one lane past either edge, or any far-off
// number, leaves the car where it was.
TEST_F(CarMovementTest, LaneChangesStopAtBothEdges) {
    StartRun();
    Step(2);
    CarMovement& cm = *car();
    struct Row {
        int from, to, expected;
    } rows[] = {
        {0, -1, -1}, {-1, -2, -1}, {3, 4, 4}, {4, 5, 4}, {2, 1000, 2}, {2, -1000, 2},
    };
    for (const Row& r : rows) {
        cm.SetBothTracksSimultaneously(r.from);
        cm.setTrack(r.to);
        EXPECT_EQ(cm.track(), r.expected) << r.from << " -> " << r.to;
        StepSeconds(0.1f);  // the rear follows
        EXPECT_EQ(cm._track2, r.expected) << r.from << " -> " << r.to;
    }
}

TEST_F(CarMovementTest, DriveStopsWhenWreckedAndWhilePushBlocked) {
    StartRun();
    Step(2);
    CarMovement& cm = *car();
    body()->setVelocity({0, 0, 10});
    cm.speed = 30;
    EXPECT_NEAR(cm.pushForce().z, (30 - 10) * 5, 1e-3f);
    // Thrown backwards, the car is driven forward again (comparing the whole speed would brake
    // it toward ever faster reversing).
    body()->setVelocity({3, 0, -20});
    EXPECT_NEAR(cm.pushForce().z, (30 + 20) * 5, 1e-3f);
    cm.setDeath();
    EXPECT_EQ(cm.pushForce(), kv::Vec3(0));
    cm.setLive();

    pm->Speed = 40;
    cm.pushBlockTime = 0.25f;
    const float before = body()->velocity().z;
    StepSeconds(0.2f);
    EXPECT_NEAR(body()->velocity().z, before, 0.05f) << "no drive for 0.25 s of physics time";
    StepSeconds(0.2f);
    EXPECT_GT(body()->velocity().z, before + 1);
}

TEST_F(CarMovementTest, TurboBurnsNitroThenCoolsDownAndEndTurboRecordsItsLength) {
    StartRun();
    Step(2);
    CarMovement& cm = *car();
    kv::SceneObject* flame = pm->parametrs()->nitroGFX.get();
    ASSERT_NE(flame, nullptr);

    pm->Nitro.clearNitro();
    cm.StartTurbo();  // an empty store refuses
    EXPECT_EQ(cm.turbo(), 1);
    EXPECT_FALSE(cm.turboLocked);

    pm->Nitro.boostCapacity = 10;
    pm->Nitro._Nitro = 1;  // burns 2 a second: empty after 0.5 s
    cm.StartTurbo();
    EXPECT_FLOAT_EQ(cm.turbo(), 2.25f);
    EXPECT_TRUE(cm.turboLocked);
    EXPECT_TRUE(flame->activeSelf());
    EXPECT_NEAR(cm.currentSpeed(), cm.speed * 2.25f, 1e-3f);
    StepSeconds(0.65f);
    EXPECT_EQ(pm->Nitro.getNitro(), 0);
    EXPECT_EQ(cm.turbo(), 1);
    EXPECT_FALSE(cm.turboLocked);
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_FLOAT_EQ(cm._turboCooldown, 0.5f);

    // Inside the cool-down: refused, and the flame goes out again after a physics step.
    pm->Nitro._Nitro = 5;
    cm._lastTurbo = kv::Time::time();
    cm.StartTurbo();
    EXPECT_EQ(cm.turbo(), 1);
    Step(2);
    EXPECT_FALSE(cm.turboLocked);
    EXPECT_FALSE(flame->activeSelf());
    StepSeconds(0.55f);
    cm.StartTurbo();
    EXPECT_FLOAT_EQ(cm.turbo(), 2.25f);

    // Ended by hand after 1 s: the cool-down is that second, already passed.
    StepSeconds(1.0f);
    cm.EndTurbo();
    EXPECT_EQ(cm.turbo(), 1);
    EXPECT_NEAR(cm._turboCooldown, 1.0f, 0.02f);
    EXPECT_FALSE(flame->activeSelf());
    Step(1);
    cm.StartTurbo();
    EXPECT_FLOAT_EQ(cm.turbo(), 2.25f);
    cm.EndTurbo();

    // EndTurbo with no turbo only puts the flame out.
    flame->SetActive(true);
    const float cooldown = cm._turboCooldown;
    cm.EndTurbo();
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_EQ(cm._turboCooldown, cooldown);

    // The pursuit settings: a weaker turbo, restored afterwards.
    cm.turboStrength = 1.2f;
    Step(1);
    cm.StartTurbo();
    EXPECT_NEAR(cm.currentSpeed(), 1.2f * cm.speed, 1e-3f);
    cm.EndTurbo();
    cm.ResetTurboSettings();
    EXPECT_FLOAT_EQ(cm.turboStrength, 2.25f);
}

}  // namespace
