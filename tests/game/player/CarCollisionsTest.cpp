/*
 * Exercises the car's collision rules: lane changes, damage, steering and drive blocks after a
 * hit. Most tests build a collision record by hand in Hit and pass it straight to CarCollisions,
 * so tag, position and normal are fully controlled; the last two let the physics engine produce
 * the contacts. Results are read from the shared CarMovement and damage state, which carries over
 * between hits unless a test resets it. Time matters as well: waits separate hits so that one
 * hit's cool-down or block does not hide the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/PoliceMovement.h"
#include "game/mobs/TrafficFixture.h"
#include "game/player/CarCollisions.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/Sensor.h"
#include "game/profile/ResourcesManager.h"
#include "game/world/MoveItForward.h"

using kv::Vec3;

// Adds a body, steering and collision handling to the car that TrafficTest provides. Gravity is
// off, so a car without a road under it does not fall during the waits.
class CarCollisionsTest : public TrafficTest {
  protected:
    CarMovement* cm = nullptr;
    CarCollisions* cc = nullptr;
    kv::Rigidbody* rb = nullptr;

    void SetUp() override {
        TrafficTest::SetUp();
        // Set before CarCollisions is added, so the values are in place whenever the component
        // reads them. The tests expect 1 to become 0.1 of damage and 2 to become 0.2.
        ResourcesManager::TruckSideDMG = 1;
        ResourcesManager::TruckRearDMG = 2;
        rb = car->AddComponent<kv::Rigidbody>();
        rb->useGravity = false;
        rb->mass = 10;
        cm = car->AddComponent<CarMovement>();
        cc = car->AddComponent<CarCollisions>();
        Wait(0.2f);  // past the hit cool-downs, which count from the start of the clock
    }

    // Moves the car and its steering targets together; with only the position changed, the
    // steering would pull the car back to its former lane. Lane 2, for instance, puts it at x =
    // 1.25, with z kept.
    void PlaceCar(int lane) {
        car->transform().setPosition({CarMovement::TrackToX(lane), 0, car->transform().position().z});
        cm->SetBothTracksSimultaneously(lane);
    }

    // Something at x = `x` whose part tagged `tag` touches the car; with `body`, it is a
    // vehicle whose origin is at `x` (its part sits 1 m off it, as real side panels do).
    void Hit(const char* tag, float x, bool body = true, Vec3 normal = {0, 0, -1},
             const char* rootTag = "Untagged") {
        kv::SceneObject* root = engine.CreateObject("Other");
        root->tag = rootTag;
        // Only x matches a lane; the 20 m gap ahead keeps the real colliders apart, so the
        // hand-made record is the one contact a test gets.
        root->transform().setPosition({x, 0, car->transform().position().z + 20});
        kv::Rigidbody* orb = nullptr;
        if (body) {
            orb = root->AddComponent<kv::Rigidbody>();
            orb->isKinematic = true;
        }
        // The part carries the tag while the root holds the body. For a car at -3.75 and a truck
        // at -1.25, the part sits at -2.25, on the side facing the car. Without a body, the part
        // stays exactly at x.
        kv::SceneObject* part = engine.CreateObject(tag, &root->transform());
        part->tag = tag;
        part->transform().setLocalPosition(
            {body ? (x > car->transform().position().x ? -1.f : 1.f) : 0.f, 0, 0});
        auto* box = part->AddComponent<kv::BoxCollider>();
        kv::Collision c;
        c.collider = box;
        c.gameObject = part;
        c.transform = &part->transform();
        c.rigidbody = orb;
        // The contact lies at the car's own position, so the normal is the only directional
        // information in it. The default normal points back along z.
        c.contacts.push_back(kv::ContactPoint{car->transform().position(), normal, 0, nullptr, box});
        cc->OnCollisionEnter(c);
    }
    // Counts 60 frames to the second and rounds up, so a wait is never shorter than asked: 0.25 s
    // gives 15 frames.
    void Wait(float seconds) { Frames(int(std::ceil(seconds * 60))); }
};

TEST_F(CarCollisionsTest, DamageValuesComeFromTheTuningValues) {
    EXPECT_FLOAT_EQ(cc->SideTruckHitDamage, 0.1f);
    EXPECT_FLOAT_EQ(cc->RearTruckHitDamage, 0.2f);
}

// Each expected lane is the heading moved one lane away from the other object: 1 - 1 = 0, 1 + 1 =
// 2, 4 - 1 = 3 and -1 + 1 = 0. Only rows with a body cost damage.
TEST_F(CarCollisionsTest, SideHitsKnockTheCarBackAndBlockSteering) {
    struct Case {
        int carLane, heading;  // where the car is and where it was steering
        float otherX;
        bool body;
        int track;
        float damage;
    } cases[] = {
        {0, 1, -1.25f, true, 0, 0.1f},  // into a truck in lane 1 from lane 0: back to lane 0
        {2, 1, -1.25f, true, 2, 0.1f},  // the same from the right: back to lane 2
        {3, 4, 6.25f, false, 3, 0.0f},  // scraping the barrier beside lane 3: no damage
        {0, -1, -6.25f, false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        // Damage adds up over hits, so each row starts from zero.
        pm->_damage = 0;
        PlaceCar(c.carLane);
        // Changes the target but not the position, and no frame runs before the hit: the car is
        // caught at the very start of its lane change.
        cm->SetBothTracksSimultaneously(c.heading);
        Hit("bok", c.otherX, c.body);
        EXPECT_EQ(cm->track(), c.track) << c.otherX;
        EXPECT_NEAR(pm->damage(), c.damage, 1e-5f) << c.otherX;
        EXPECT_TRUE(cm->steerBlock());
        // The requested lanes are 1, 3, 4 and 1, which setTrack accepts when steering is free, so
        // a refusal here can only come from the block.
        cm->setTrack(c.carLane + 1);  // refused while blocked
        EXPECT_EQ(cm->track(), c.track);
        // Ends the steering block and also keeps this row's hit from falling into the next row's
        // cool-down.
        Wait(0.2f);
        EXPECT_FALSE(cm->steerBlock());
    }
}

TEST_F(CarCollisionsTest, RearHitsCostMoreUnderTurboStallAndThrowBack) {
    PlaceCar(2);
    Wait(0.3f);
    rb->setVelocity({0, 0, 30});
    Hit("tyl", 1.25f);
    EXPECT_NEAR(pm->damage(), 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(cm->pushBlockTime, 0.25f);
    Frames(1);
    // The full loss would be 0.2 * 25 * 2 / 10 = 1, where 10 equals the mass from SetUp. Half of
    // it is demanded, so the speed must fall below 29.5.
    EXPECT_LT(rb->velocity().z, 30 - 0.2f * 25 * 2 / 10 * 0.5f);

    // A second contact within 0.15 s costs nothing; later ones do.
    Wait(0.1f);
    // About 7 frames, or 0.117 s, after the first hit, hence still inside the 0.15 s window.
    Hit("tyl", 1.25f);
    EXPECT_NEAR(pm->damage(), 0.2f, 1e-5f);
    // Now about 0.217 s after the first hit but only 0.1 s after the ignored one. The next hit
    // must count, so an ignored contact does not restart the window.
    Wait(0.1f);
    // Written directly, which gives full turbo without needing nitro or waiting for a cool-down.
    cm->_turbo = cm->turboStrength;
    Hit("tyl", 1.25f);
    EXPECT_NEAR(pm->damage(), 1.0f, 1e-5f);  // 0.2 + 4 × 0.2: a wreck
    EXPECT_FLOAT_EQ(cm->turbo(), 1);         // the turbo ends in any case
}

TEST_F(CarCollisionsTest, AFrontHitWrecksAndBlocksSideHits) {
    PlaceCar(1);
    Wait(0.3f);
    Hit("przod", -1.25f);
    EXPECT_GE(pm->damage(), 1.f);
    // Read after the front hit, so the comparison below shows the effect of the side hit alone.
    const int track = cm->track();
    Hit("bok", 1.25f);
    EXPECT_EQ(cm->track(), track);
}

// The part has no useful tag and the root is a PoliceCar, which leaves the normal to decide.
// Mostly sideways (-0.9, 0, 0) counts as a side hit; (0.5, 0, -0.8), where z outweighs x, counts
// as a rear hit and adds 0.2 to the earlier 0.1.
TEST_F(CarCollisionsTest, PoliceAreClassifiedByTheContactDirection) {
    PlaceCar(2);
    Wait(0.3f);
    Hit("Untagged", 3.75f, true, {-0.9f, 0, 0}, "PoliceCar");
    EXPECT_EQ(cm->track(), 1);
    EXPECT_NEAR(pm->damage(), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(cm->pushBlockTime, 0);
    Wait(0.3f);
    Hit("Untagged", 1.25f, true, {0.5f, 0, -0.8f}, "PoliceCar");
    EXPECT_NEAR(pm->damage(), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(cm->pushBlockTime, 0.25f);
}

TEST_F(CarCollisionsTest, HitsOnAWreckLeftBehindDoNotCount) {
    // The component still sits on the old car, but the current player is now another object, so
    // its hits must leave the damage alone.
    pm->player = engine.CreateObject("ReplacementCar");
    Hit("tyl", 1.25f);
    EXPECT_FLOAT_EQ(pm->damage(), 0);
}

// Damage is divided by the resistance: 0.4 / 4 = 0.1. A resistance of 0 acts like 1, and the last
// row covers 0 / 0, which plain division would turn into NaN.
TEST_F(CarCollisionsTest, ChestDamageFollowsTheResistanceAndNeverTurnsNaN) {
    auto* p = car->AddComponent<Parametrs>();
    pm->_parametrs = p;
    struct Case {
        int resistance;
        float dmg, expected;
    } cases[] = {{4, 0.4f, 0.1f}, {1, 0.4f, 0.4f}, {0, 0.4f, 0.4f}, {0, 0.f, 0.f}};
    for (const Case& c : cases) {
        p->damageResistance = c.resistance;
        ResourcesManager::SkullboxDMGProperty = c.dmg;
        cc->SetupChestDamage();
        EXPECT_FALSE(std::isnan(cc->chestDamage));
        EXPECT_NEAR(cc->chestDamage, c.expected, 1e-6f) << c.resistance << " " << c.dmg;
    }
}

// The same rules reached through real contacts: the car steers into a truck beside it and the
// truck's side panel sends it back; it then runs into the back of a truck ahead.
TEST_F(CarCollisionsTest, RealContactsWithATrucksPanelsApplyTheRules) {
    car->layer = CollisionLayers::Car;
    auto* box = car->AddComponent<kv::BoxCollider>();
    box->size = {1.8f, 1.2f, 4.4f};
    box->center = {0, 0.7f, 0};
    PlaceCar(2);
    auto place = [&](float x, float z) {
        kv::SceneObject* t = engine.Instantiate(Template("Truck"), {x, 0, z}, kv::Quat(1, 0, 0, 0));
        // A standing truck keeps the distances below fixed, so only the car's own motion leads to
        // contact.
        t->GetComponent<MoveItForward>()->_velocity = 0;
        return t;
    };
    kv::SceneObject* beside = place(CarMovement::TrackToX(1), car->transform().position().z);
    Frames(2);
    cm->setTrack(1);
    // Stops at the first side hit, and gives up after 90 frames so that a missing contact fails
    // the test instead of hanging it.
    for (int i = 0; i < 90 && cc->sideHits == 0; ++i) Frames(1);
    EXPECT_EQ(cc->sideHits, 1);
    EXPECT_EQ(cm->track(), 2);
    EXPECT_NEAR(pm->damage(), 0.1f, 1e-5f);

    // Removed so that the second half cannot touch it again and raise sideHits.
    engine.Destroy(beside);
    Frames(30);  // settled in lane 2 again
    place(CarMovement::TrackToX(2), car->transform().position().z + 12);
    // At 15 units a second the 12 units between the origins take at most about 0.8 s, well within
    // the 90 frames allowed.
    rb->setVelocity({0, 0, 15});
    for (int i = 0; i < 90 && cc->rearHits == 0; ++i) Frames(1);
    EXPECT_EQ(cc->rearHits, 1);
    EXPECT_EQ(cc->frontHits, 0);
    EXPECT_EQ(cc->sideHits, 1);
    // Damage was not reset: 0.1 from the side panel plus 0.2 from the back.
    EXPECT_NEAR(pm->damage(), 0.3f, 1e-5f);
}

// A patrol car's sensors see the player's car beside it and a truck ahead, never the road.
TEST_F(CarCollisionsTest, PoliceSensorsSeeTheCarBesideAndTrafficAhead) {
    car->layer = CollisionLayers::Car;
    auto* box = car->AddComponent<kv::BoxCollider>();
    box->size = {1.8f, 1.2f, 4.4f};
    box->center = {0, 0.7f, 0};
    // A kinematic body is not pushed by contacts, so the car stays beside the patrol until the
    // test moves it.
    rb->isKinematic = true;
    kv::SceneObject* road = engine.CreateObject("Road");
    road->layer = CollisionLayers::Road;
    // Lies under both cars, so a sensor that reacted to the road layer would report something even
    // with the lane empty.
    road->AddComponent<kv::BoxCollider>()->size = {20, 0.2f, 400};

    const Vec3 carAt = car->transform().position();
    kv::SceneObject* police =
        engine.Instantiate(Template("PolicePatrol"), carAt + Vec3(2.5f, 0, 0), kv::Quat(1, 0, 0, 0));
    auto* pmv = police->GetComponent<PoliceMovement>();
    pmv->_velocity = 0;
    // Lanes are 2.5 apart, so the patrol stands one lane to the right of the car. Its track is set
    // by hand to agree with that position.
    pmv->currentTrack = CarMovement::XToTrack(carAt.x + 2.5f);
    ASSERT_TRUE(pmv->sensorLeft && pmv->sensorMain && pmv->sensorRight);
    EXPECT_EQ(pmv->sensorLeft->police(), pmv);
    Frames(3);
    EXPECT_TRUE(pmv->sensorLeft->isSmth);
    EXPECT_TRUE(pmv->sensorLeft->isPlayer);
    EXPECT_FALSE(pmv->sensorRight->isSmth);
    EXPECT_FALSE(pmv->sensorMain->isSmth);

    kv::SceneObject* truck =
        engine.Instantiate(Template("Truck"), carAt + Vec3(2.5f, 0, 9), kv::Quat(1, 0, 0, 0));
    truck->GetComponent<MoveItForward>()->_velocity = 0;
    Frames(3);
    EXPECT_TRUE(pmv->sensorMain->isSmth);
    EXPECT_FALSE(pmv->sensorMain->isPlayer);

    // Moving the car out of reach checks that both flags clear again and do not stay set from the
    // earlier contact.
    car->transform().setPosition(carAt + Vec3(0, 0, -60));
    Frames(3);
    EXPECT_FALSE(pmv->sensorLeft->isPlayer);
    EXPECT_FALSE(pmv->sensorLeft->isSmth);
}
