/*
 * Steps the traffic spawner frame by frame and checks its lanes, clocks, pools and vehicle
 * records. The tests get a manager from MakeSpawner, advance it with Frames and move the car with
 * MoveCar, because vehicles left far behind it are retired. They read the manager's own fields,
 * which have to agree with one another: mobCount with _mobs, and the in-use lists with the free
 * lists. A mode written to targetGenerationMode is picked up while a frame runs, so frames pass
 * before its effect is read. Several tests switch generationOn off so that the vehicles they add
 * by hand are not mixed with generated ones.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "game/mobs/PlaneMovement.h"
#include "game/mobs/TrafficFixture.h"
#include "game/player/CarMovement.h"
#include "game/world/MoveItForward.h"

namespace {

// Sums the in-use lists of the five containers, so zero means that no truck, trailer or police car
// is still held.
size_t InUse(const MobManager& m) {
    return m.trucksContainer.mobsInUse.size() + m.semiTrucksContainer.mobsInUse.size() +
           m.trailersContainer.mobsInUse.size() + m.droppingTrailersContainer.mobsInUse.size() +
           m.policeContainer.mobsInUse.size();
}

// Lanes are derived from x positions, and two vehicles in one lane count once because the result
// is a set.
std::set<int> LanesOf(const MobManager& m) {
    std::set<int> lanes;
    for (const ActiveMob* r : m._mobs) lanes.insert(CarMovement::XToTrack(r->position().x));
    return lanes;
}

}  // namespace

TEST_F(TrafficTest, NormalTrucksFillEveryLaneAheadAndRetireBehind) {
    MobManager* mm = MakeSpawner();
    std::set<int> seen;
    // Lanes fill at different moments, so the lanes seen are gathered over the frames. The loop
    // ends at four lanes or after 600 frames, and the comparison below then shows which lane is
    // missing.
    for (int i = 0; i < 600 && seen.size() < 4; ++i) {
        Frames(1);
        for (int l : LanesOf(*mm)) seen.insert(l);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    ASSERT_GT(mm->mobCount, 0);
    // The count is kept apart from the list, so a spawn or retirement that updates just one of
    // them shows up here.
    EXPECT_EQ(mm->mobCount, int(mm->_mobs.size()));
    for (const ActiveMob* r : mm->_mobs) {
        // South lanes face the car, north lanes move with it, and every vehicle shows.
        const float z = r->truck->forward().z;
        // Lanes 0 and 1 run south and expect a forward z of -1; lanes 2 and 3 expect 1. Rounding
        // absorbs small rotation errors.
        EXPECT_EQ(CarMovement::XToTrack(r->position().x) < 2 ? -1.f : 1.f, std::round(z));
        EXPECT_TRUE(r->truck->active());
    }
    // The jump puts the present vehicles far behind. The count has to fall but not reach zero,
    // since the same frame may also spawn new ones.
    const int before = mm->mobCount;
    MoveCar(1000);
    Frames(1);
    EXPECT_LT(mm->mobCount, before);
    EXPECT_EQ(size_t(mm->mobCount), mm->_mobs.size());
}

TEST_F(TrafficTest, SpeedPassFollowsTheLaneFactors) {
    MobManager* mm = MakeSpawner();
    mm->generationOn = false;
    Frames(2);
    // Lanes 1 and 3 get a truck with a trailer, 0 and 2 a plain one, so both kinds are held to the
    // lane speeds.
    for (int lane = 0; lane < 4; ++lane) mm->AddTruck(lane, lane % 2 == 1, false, 1);
    Frames(1);
    // This gives s = 38.25. The outer lanes 0 and 3 take the extra 0.7, so they expect 13.3875,
    // while the inner lanes expect 19.125.
    const float s = 25 * 0.01f + 38;
    const float expected[4] = {0.5f * 0.7f * s, 0.5f * s, 0.5f * s, 0.5f * 0.7f * s};
    int checked = 0;
    for (const ActiveMob* r : mm->_mobs) {
        int lane = CarMovement::XToTrack(r->position().x);
        ASSERT_TRUE(r->truck->mover);
        EXPECT_NEAR(r->truck->mover->velocity(), expected[lane], 1e-3f) << "lane " << lane;
        ++checked;
    }
    EXPECT_GE(checked, 4);
    // A lane number outside 0 to 3 yields -1 on either side of the range.
    EXPECT_FLOAT_EQ(mm->LaneMultipler(4), -1);
    EXPECT_FLOAT_EQ(mm->LaneMultipler(-1), -1);
}

TEST_F(TrafficTest, PlaneWaitsForTheRoadToClearAndComesOnce) {
    kv::SceneObject* plane = engine.CreateTemplate("PlaneBoss");
    plane->AddComponent<PlaneMovement>();
    MobManager* mm = MakeSpawner();
    mm->planes = {Plane{plane}};
    Frames(2);
    // One truck on the road is enough to hold the requested plane back: the mode stays at Nothing
    // until mobCount is zero.
    mm->AddTruck(2, false, false, 1);
    mm->targetGenerationMode = GenerationMode::Plane;
    Frames(30);
    EXPECT_EQ(mm->currentGenerationMode(), GenerationMode::Nothing);
    EXPECT_TRUE(engine.FindObjectsOfType<PlaneMovement>().empty());

    MoveCar(400);  // the truck is now far behind: retired this frame, the plane comes next frame
    Frames(1);
    EXPECT_EQ(mm->mobCount, 0);
    EXPECT_EQ(mm->currentGenerationMode(), GenerationMode::Nothing);
    Frames(1);
    EXPECT_EQ(mm->currentGenerationMode(), GenerationMode::Plane);
    auto planes = engine.FindObjectsOfType<PlaneMovement>();
    ASSERT_EQ(planes.size(), 1u);
    // The plane starts about 100 units behind the car. With the car at z 400, anything from 270 to
    // 330 passes.
    EXPECT_NEAR(planes[0]->transform().position().z, car->transform().position().z - 100, 30.f);
    // Staying in plane mode for two more seconds must not bring a second plane.
    Frames(120);
    EXPECT_EQ(engine.FindObjectsOfType<PlaneMovement>().size(), 1u);
}

TEST_F(TrafficTest, DroppingTrucksResetNorthIntervalsAndKeepLaneThreeEmpty) {
    MobManager* mm = MakeSpawner();
    Frames(3);
    // Saved before the switch, because the new mode recomputes the intervals of lanes 2 and 3 and
    // has to leave these two alone.
    const float south0 = mm->_truckInterval[0], south1 = mm->_truckInterval[1];
    const float last2 = mm->_lastTruckTime[2];
    mm->targetGenerationMode = GenerationMode::DroppingTrucks;
    // One frame in which no lane is due, so the intervals read are ChangeMode's.
    mm->_lastTruckTime.fill(kv::Time::time() + 1000);
    // Lane 2 gets its real time back, so the check below can show that the switch leaves the clock
    // untouched. The huge interval then keeps the lane from being due.
    mm->_lastTruckTime[2] = last2;
    mm->_truckInterval[2] = 1e6f;
    Frames(1);
    ASSERT_EQ(mm->currentGenerationMode(), GenerationMode::DroppingTrucks);
    const float s = mm->speedPlayerScale();
    // With s at 38.25, lane 2 gets about 4.0 seconds and lane 3, slower by the factor 0.7, about
    // 5.7.
    EXPECT_NEAR(mm->_truckInterval[2], 130 / (s * 0.85f), 1e-3f);
    EXPECT_NEAR(mm->_truckInterval[3], 130 / (s * 0.85f * 0.7f), 1e-3f);
    EXPECT_FLOAT_EQ(mm->_truckInterval[0], south0);
    EXPECT_FLOAT_EQ(mm->_truckInterval[1], south1);
    EXPECT_FLOAT_EQ(mm->_lastTruckTime[2], last2);
    EXPECT_FLOAT_EQ(mm->northVelocityMultipler, 0.85f);

    // Undoes the clocks set 1000 seconds ahead, so that lanes can come due again.
    mm->_lastTruckTime.fill(0);
    bool droppingSeen = false;
    for (int i = 0; i < 900; ++i) {
        Frames(1);
        for (const ActiveMob* r : mm->_mobs) {
            int lane = CarMovement::XToTrack(r->position().x);
            EXPECT_NE(lane, 3);
            if (lane == 2) {
                EXPECT_TRUE(r->droppingTrailer != nullptr);
                droppingSeen |= r->droppingTrailer != nullptr;
            }
        }
        MoveCar(0.5f);
    }
    // Without this, the loop would also pass if lane 2 had stayed empty throughout.
    EXPECT_TRUE(droppingSeen);
}

TEST_F(TrafficTest, AnEmptyPoolLeavesTheLaneDueAndIsRetriedNextFrame) {
    MobManager* mm = MakeSpawner(false);
    mm->targetGenerationMode = GenerationMode::NormalTrucksFreeLane;
    Frames(1);
    std::vector<Mob*> taken;
    // GetFree returns null once a container is drained, which ends the inner loop. With both truck
    // containers empty, no truck can be spawned.
    for (MobContainer* c : {&mm->trucksContainer, &mm->semiTrucksContainer})
        while (Mob* m = c->GetFree(false)) taken.push_back(m);
    mm->_lastTruckTime.fill(0);
    Frames(70);  // lanes 0 and 1 are due by now
    EXPECT_EQ(mm->mobCount, 0);
    // A failed spawn must not stamp the lane's clock, or the lane would wait a whole interval
    // before its next attempt.
    for (float t : mm->_lastTruckTime) EXPECT_FLOAT_EQ(t, 0);

    // Draws that ask for a trailer keep failing; the first plain-truck draw takes the one back.
    mm->trucksContainer.Discharge(taken.front());
    for (int i = 0; i < 60 && mm->mobCount == 0; ++i) Frames(1);
    EXPECT_EQ(mm->mobCount, 1);
    // The clocks were all zero, so a positive sum shows that the lane which got the truck was
    // stamped.
    EXPECT_GT(mm->_lastTruckTime[0] + mm->_lastTruckTime[1] + mm->_lastTruckTime[2], 0.f);
}

TEST_F(TrafficTest, GenerationOffStopsTrafficButNotTheRoadsideChestClock) {
    MobManager* mm = MakeSpawner();
    mm->generationOn = false;
    Frames(300);
    EXPECT_EQ(mm->mobCount, 0);
    EXPECT_GT(mm->_lastChest, 0.f);  // stationary rows were drawn and the chest clock restarted
    // The interval has to lie within 2 seconds plus or minus 0.25.
    EXPECT_GE(mm->_chestInterval, 1.75f);
    EXPECT_LE(mm->_chestInterval, 2.25f);
}

TEST_F(TrafficTest, RemoveAllMobsFreesEveryVehicleOnTheNextFrame) {
    MobManager* mm = MakeSpawner(true, true);
    Frames(2);
    // Together these four vehicles draw on all five containers: tractor units, both kinds of
    // trailer, a plain truck and a police car.
    mm->AddTruck(0, true, false, 1);
    mm->AddTruck(2, true, true, 1);
    mm->AddTruck(3, false, false, 1);
    mm->AddPolice(3, 1);
    ASSERT_EQ(mm->mobCount, 4);
    // Switched off before the removal, so the frame that frees the vehicles cannot spawn others in
    // their place.
    mm->generationOn = false;
    mm->RemoveAllMobs();
    Frames(1);
    EXPECT_EQ(mm->mobCount, 0);
    EXPECT_TRUE(mm->_mobs.empty());
    EXPECT_EQ(InUse(*mm), 0u);
    for (MobContainer* c : {&mm->trucksContainer, &mm->semiTrucksContainer, &mm->trailersContainer,
                            &mm->droppingTrailersContainer})
        EXPECT_EQ(c->mobsDischarged.size(), 3u);
    // Three of each truck and trailer and one police car are the full pools. A lost vehicle would
    // lower a count, and one returned twice would raise it.
    EXPECT_EQ(mm->policeContainer.mobsDischarged.size(), 1u);
}

TEST_F(TrafficTest, ReusedVehiclesKeepTheirLaneLookAndLeaveTheirOldTruck) {
    MobManager* mm = MakeSpawner(false);
    mm->generationOn = false;
    Frames(1);
    // Every plain truck goes south twice, then north: mirrored both times, then not.
    for (int round = 0; round < 3; ++round) {
        const int lane = round < 2 ? 0 : 3;
        // Three trucks use up the pool of three, so each round reuses all of them. Rounds 0 and 1
        // both use lane 0: a mirror step that merely flipped the sign would undo itself the second
        // time.
        for (int i = 0; i < 3; ++i) mm->AddTruck(lane, false, false, 1);
        for (const ActiveMob* r : mm->_mobs)
            EXPECT_EQ(r->truck->localScale().x < 0, lane < 2) << "round " << round;
        mm->RemoveAllMobs();
        Frames(1);
    }
    // A trailer handed out again rides on its new truck only.
    mm->AddTruck(1, true, false, 1);
    Mob* trailer = mm->_mobs.back()->trailer;
    ASSERT_NE(trailer, nullptr);
    mm->RemoveAllMobs();
    Frames(1);
    // Retirement has to detach the trailer, or it would go on following its old truck.
    EXPECT_EQ(trailer->GFX->transform().parent(), nullptr);
    // Taking all three trailers makes sure that the retired one is among them.
    for (int i = 0; i < 3; ++i) mm->AddTruck(2, true, false, 1);
    for (const ActiveMob* r : mm->_mobs) {
        ASSERT_NE(r->trailer, nullptr);
        EXPECT_EQ(r->trailer->GFX->transform().parent(), &r->truck->GFX->transform());
        // The trailer sits 6.5 behind its truck: a truck at z 100 puts it at 93.5.
        EXPECT_NEAR(r->trailer->position().z, r->truck->position().z - 6.5f, 1e-3f);
        // The lossy scale includes the parent's, so a mirror left over from the southbound ride
        // would show here whether it sits on the trailer or the truck.
        EXPECT_GT(r->trailer->GFX->transform().lossyScale().x, 0);
    }
}

TEST_F(TrafficTest, AFrozenVehicleTakesItsNewLanesSpeedWhenReused) {
    MobManager* mm = MakeSpawner(false);
    mm->generationOn = false;
    Frames(1);
    for (int i = 0; i < 3; ++i) mm->AddTruck(2, false, false, 1);
    mm->targetGenerationMode = GenerationMode::NormalTrucksFreeLane;
    Frames(1);
    // The mode change freezes the trucks already on the road at their current speed.
    for (const ActiveMob* r : mm->_mobs) EXPECT_TRUE(r->truck->mover->freezeVelocity);
    mm->RemoveAllMobs();
    Frames(1);
    // All three frozen trucks come back in lane 0. The expected 0.35 is 0.5 times the outer lane's
    // 0.7, which a truck still frozen from lane 2 would miss.
    for (int i = 0; i < 3; ++i) mm->AddTruck(0, false, false, 1);
    Frames(1);
    for (const ActiveMob* r : mm->_mobs)
        EXPECT_NEAR(r->truck->mover->velocity(), mm->speedPlayerScale() * 0.35f, 1e-3f);
}

namespace {

// Every container's free list holds each vehicle once, and none is also in use.
void ExpectPoolsWhole(const MobManager& mm, const char* when) {
    for (const MobContainer* c : {&mm.trucksContainer, &mm.semiTrucksContainer, &mm.trailersContainer,
                                  &mm.droppingTrailersContainer, &mm.policeContainer}) {
        // The set drops repeats, so it is smaller than the list exactly when a vehicle was listed
        // twice.
        std::set<const Mob*> freeOnes(c->mobsDischarged.begin(), c->mobsDischarged.end());
        EXPECT_EQ(freeOnes.size(), c->mobsDischarged.size()) << when << ": a vehicle freed twice";
        for (const Mob* m : c->mobsInUse) EXPECT_EQ(freeOnes.count(m), 0u) << when << ": free and in use";
    }
}

}  // namespace

// A registry record freed by one kind of vehicle and handed to another carries only the new one:
// retiring it must not return the old vehicles to their pools a second time.
TEST_F(TrafficTest, ARecordReusedByAnotherKindOfVehicleCarriesOnlyTheNewOne) {
    MobManager* mm = MakeSpawner(true, true);
    mm->generationOn = false;
    Frames(1);
    mm->AddTruck(2, true, true, 1);  // a tractor unit with a dropping trailer
    ASSERT_EQ(mm->_mobs.size(), 1u);
    // The pointer is kept to compare identity later: the checks on leftover fields mean something
    // only if this same record is handed out again.
    ActiveMob* record = mm->_mobs.back();
    mm->RemoveAllMobs();
    Frames(1);
    ExpectPoolsWhole(*mm, "after the truck");

    mm->AddPolice(3, 1);
    ASSERT_EQ(mm->_mobs.size(), 1u);
    ASSERT_EQ(mm->_mobs.back(), record) << "the freed record is reused";
    EXPECT_EQ(record->truck, nullptr);
    EXPECT_EQ(record->trailer, nullptr);
    EXPECT_EQ(record->droppingTrailer, nullptr);
    ASSERT_NE(record->police, nullptr);
    // The record has no truck now, so its position has to come from the police car.
    EXPECT_EQ(CarMovement::XToTrack(record->position().x), 3);
    mm->RemoveAllMobs();
    Frames(1);
    ExpectPoolsWhole(*mm, "after the police car");

    // The reverse direction: a police pointer left in the record would return that car to its pool
    // a second time.
    mm->AddTruck(0, false, false, 1);
    ASSERT_EQ(mm->_mobs.back(), record);
    EXPECT_EQ(record->police, nullptr);
    EXPECT_NE(record->truck, nullptr);
    mm->RemoveAllMobs();
    Frames(1);
    ExpectPoolsWhole(*mm, "after the plain truck");
    EXPECT_EQ(InUse(*mm), 0u);
    EXPECT_EQ(mm->policeContainer.mobsDischarged.size(), 1u);
}
