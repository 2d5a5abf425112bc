// The "level_fast_road" scene run headless (physics, no drawing) for 5,000 frames at 60 fps with
// a seed: the car holds its lane, changes lanes cleanly, speeds up along the table, the road
// recycles, and the same seed gives the same run.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/GameRegistration.h"
#include "game/mobs/MobManager.h"
#include "game/modes/ModesRegistration.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileFixture.h"
#include "game/ui/GuiManager.h"
#include "game/world/WorldManager.h"

namespace {

constexpr int kFrames = 5000;
constexpr float kStep = 1.f / 60;

// Equality is the defaulted memberwise one, so floats are compared exactly: two runs with one seed
// must agree to the last bit, not merely come close.
struct RunResult {
    kv::Vec3 carPos{0};
    float speed = 0;
    int recycles = 0;
    int wrecks = 0;
    int mobsSeen = 0;
    std::vector<int> lists;  // the list played, each time it changed
    bool operator==(const RunResult&) const = default;
};

class FastRoadRunTest : public ProfileTest {
  protected:
    std::unique_ptr<kv::Engine> engine;

    void SetUp() override {
        ProfileTest::SetUp();
        RegisterGameComponents();
        RegisterModesComponents();
    }
    void TearDown() override {
        // The engine goes first, while the profile set up by the base class still exists for any
        // component that uses it on the way out.
        engine.reset();
        ProfileTest::TearDown();
    }
    void Load(uint64_t seed) {
        engine = std::make_unique<kv::Engine>();
        engine->AddModule(std::make_unique<kv::InputModule>());
        engine->AddModule(std::make_unique<kv::PhysicsModule>());
        InstallGameContent(*engine);
        InstallModesContent(*engine);
        kv::content::InstallSceneResolver(*engine);
        // The engine's generator and the WorldManager's are separate, so both are seeded, and
        // before the scene loads, because building the level may already draw numbers.
        kv::Random::InitState(seed);
        WorldManager::SeedRand(seed);
        ASSERT_TRUE(engine->LoadSceneNow("level_fast_road"));
    }

    // With traffic: every wreck is continued at once, so the run goes on.
    RunResult RunWithTraffic(uint64_t seed) {
        Load(seed);
        RunResult r;
        kv::SceneObject* last = nullptr;
        int lastList = -1;
        for (int f = 0; f < kFrames; ++f) {
            engine->Tick(kStep);
            GameSettings::gas(1);
            PlayerManager* pm = PlayerManager::instance();
            WorldManager* w = WorldManager::instance();
            // The managers belong to the scene, so a frame without them is skipped. If they stay
            // missing, the check after the loop reports it.
            if (!pm || !w) continue;
            if (pm->killed() && !pm->IsAlive()) {
                // As the repair button does it: a paid continue closes the window.
                ++r.wrecks;
                pm->Respawn();
                if (GuiManager* g = GuiManager::instance()) g->ContinueGameplay();
            }
            // last starts as null, so the first node seen counts as a recycle too. This adds the
            // same one to both runs and does not disturb the comparison.
            if (w->currentNode() != last) {
                last = w->currentNode();
                ++r.recycles;
            }
            if (w->currentList() != lastList) r.lists.push_back(lastList = w->currentList());
            if (MobManager* m = MobManager::instance()) r.mobsSeen = std::max(r.mobsSeen, m->mobCount);
        }
        EXPECT_EQ(engine->activeSceneName(), "level_fast_road");
        PlayerManager* pm = PlayerManager::instance();
        // ASSERT macros cannot be used in a function that returns a value, so the failure is added
        // by hand and the partial result returned.
        if (!pm || !pm->player) {
            ADD_FAILURE() << "the run left the level";
            return r;
        }
        r.carPos = pm->player->transform().position();
        r.speed = pm->Speed;
        return r;
    }
};

TEST_F(FastRoadRunTest, TheCarHoldsItsLaneSpeedsUpAlongTheTableAndTheRoadRecycles) {
    Load(42);
    PlayerManager* pm = PlayerManager::instance();
    WorldManager* world = WorldManager::instance();
    ASSERT_NE(pm, nullptr);
    ASSERT_NE(world, nullptr);
    engine->Tick(kStep);
    ASSERT_TRUE(pm->player);

    // The speed table, integrated on its own.
    float expected = pm->Speed;
    // Speed is turned into shown km/h, with 0.5 added for rounding, and the first limit above it
    // gives the gain. A speed of 40 gives 100.5, which misses the 100 row and takes 0.06 from the
    // 110 row. From 500 on the gain is 0, which is the cap.
    auto table = [](float s) {
        const float c = s * 2.5f + 0.5f;
        const float steps[][2] = {{100, 0.07f},   {110, 0.06f},  {130, 0.04f},  {150, 0.017f},
                                  {200, 0.009f},  {250, 0.006f}, {300, 0.003f}, {350, 0.002f},
                                  {450, 0.0011f}, {500, 0.0003f}};
        for (auto& st : steps)
            if (c < st[0]) return st[1];
        return 0.0f;
    };

    // Lane changes now and then: 2 -> 1 -> 0 -> 1 -> 2 -> 3 -> 2.
    const int plan[] = {1, 0, 1, 2, 3, 2};
    // sinceChange starts high so that the first lane counts as settled, leaving only the 120-frame
    // start-up wait to hold back the offset check.
    int planned = 0, lane = 2, sinceChange = 1000;
    float worstOffset = 0, worstTilt = 0, worstYaw = 0, lowest = 10, highest = -10;
    kv::SceneObject* node = world->currentNode();
    int recycles = 0;
    for (int f = 0; f < kFrames; ++f) {
        // The road to itself: no traffic, and no boss (a chopper's missiles push the car about).
        if (MobManager* m = MobManager::instance()) {
            // Set on every frame, since the manager may be absent at first. Marking the boss as
            // spawned keeps the level from bringing one in.
            m->generationOn = false;
            m->_bossSpawned = true;
        }
        GameSettings::gas(1);
        // Changes fall on frames 600, 1200 and so on to 3600. That leaves each one time to settle
        // and a long straight run at the end.
        if (f > 300 && f % 600 == 0 && planned < 6) {
            lane = plan[planned++];
            pm->carMovement()->setTrack(lane);
            sinceChange = 0;
        }
        const float before = pm->Speed;
        engine->Tick(kStep);
        // The speed from before the tick picks the row, as the game's step does. Gains are per
        // 1/50 s, so a 60 fps frame adds 5/6 of one: 0.07 becomes about 0.0583.
        expected += table(before) * kStep * 50;
        ++sinceChange;
        ASSERT_FALSE(pm->killed()) << "frame " << f;

        kv::Transform& t = pm->player->transform();
        const kv::Vec3 p = t.position();
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        worstTilt = std::max(worstTilt, kv::AngleBetween(t.up(), kv::kUp));
        // A car between lanes is rightly off centre, so the 40 frames after a change are left out.
        if (f > 120 && sinceChange > 40)
            worstOffset = std::max(worstOffset, std::abs(p.x - CarMovement::TrackToX(lane)));
        kv::Vec3 fwd = t.forward();
        // The angle between the car's nose and the road's +z direction: 0 when it points straight
        // ahead, with left and right counted alike.
        worstYaw = std::max(worstYaw, std::abs(glm::degrees(std::atan2(fwd.x, fwd.z))));
        if (world->currentNode() != node) {
            node = world->currentNode();
            ++recycles;
            EXPECT_GE(node->transform().position().z, p.z - 240) << "the road behind is recycled in time";
        }
        const kv::SceneObject* newest = world->segmets.at(world->segmets.size() - 1);
        // A segment is 30 long, so adding 30 gives the far end of the newest one. It must lie more
        // than 300 ahead of the car on every frame.
        EXPECT_GT(newest->transform().position().z + 30, p.z + 300) << "road is laid well ahead";
    }
    EXPECT_NEAR(pm->Speed, expected, 0.01f) << "the speed follows the table";
    EXPECT_GT(pm->Speed * 2.5f, 200) << "displayed km/h after 83 s";
    EXPECT_LT(worstOffset, 0.05f) << "settled within 40 frames of a lane change";
    EXPECT_LT(worstTilt, 5.f) << "never rolls or pitches much";
    EXPECT_GT(worstYaw, 3.f) << "a lane change yaws the car";
    EXPECT_LT(worstYaw, 20.f);
    EXPECT_GT(lowest, -0.05f);
    EXPECT_LT(highest, 0.3f);
    const float distance = pm->player->transform().position().z - 75;
    // One recycle is due for each 30 units driven, with two allowed to be missing: 3,000 units
    // need at least 98.
    EXPECT_GE(recycles, int(distance / 30) - 2);
    EXPECT_EQ(world->segmets.size(), size_t(world->GenerationDepth + 1));
    EXPECT_EQ(kv::Log::ErrorCount(), 0) << kv::Log::LastProblem();
}

TEST_F(FastRoadRunTest, AtTheCapAndUnderTurboTheCarHoldsItsLaneAndTheBarrierHoldsTheCar) {
    Load(5);
    PlayerManager* pm = PlayerManager::instance();
    ASSERT_NE(pm, nullptr);
    engine->Tick(kStep);
    // 199.7 * 2.5 + 0.5 = 499.75, just under the last limit of 500, so the car still gains a
    // little.
    pm->Speed = 199.7f;  // displayed 499: the last step of the table
    const int plan[] = {3, 2, 1, 4, 3};
    int lane = 2;
    float worstOffset = 0, worstTilt = 0, farthest = 0;
    for (int f = 0; f < 1800; ++f) {
        if (MobManager* m = MobManager::instance()) m->generationOn = false;
        GameSettings::gas(1);
        CarMovement* cm = pm->carMovement();
        if (f == 200) {
            // The tank is filled by hand just before StartTurbo, so the boost does not depend on
            // anything collected on the road.
            pm->Nitro.boostCapacity = 100;
            pm->Nitro._Nitro = 100;
            cm->StartTurbo();
        }
        // Frame 300 takes plan[0], frame 1500 takes plan[4]; the loop ends before 1800 would read
        // past the array.
        if (f >= 300 && f % 300 == 0) cm->setTrack(lane = plan[f / 300 - 1]);
        engine->Tick(kStep);
        ASSERT_FALSE(pm->killed());
        kv::Transform& t = pm->player->transform();
        worstTilt = std::max(worstTilt, kv::AngleBetween(t.up(), kv::kUp));
        farthest = std::max(farthest, std::abs(t.position().x));
        // Lane 4 is left out because the barrier stops the car on the way there, so its distance
        // from that lane's centre says nothing about steering.
        if (f % 300 > 60 && lane != 4)
            worstOffset = std::max(worstOffset, std::abs(t.position().x - CarMovement::TrackToX(lane)));
    }
    EXPECT_GT(glm::length(pm->player->GetComponent<kv::Rigidbody>()->velocity()), 400) << "turbo at the cap";
    EXPECT_LT(worstOffset, 0.05f);
    EXPECT_LT(worstTilt, 8.f);
    EXPECT_LT(farthest, 6.0f) << "the barrier stops a car sent to the edge";
}

TEST_F(FastRoadRunTest, AtACrawlALaneChangeDoesNotSendTheCarBackwards) {
    Load(1);
    PlayerManager* pm = PlayerManager::instance();
    ASSERT_NE(pm, nullptr);
    engine->Tick(kStep);
    float slowest = 1e9f, worstTilt = 0;
    for (int f = 0; f < 700; ++f) {
        if (MobManager* m = MobManager::instance()) m->generationOn = false;
        // Written again on every frame, otherwise the speed table would pull the car out of its
        // crawl.
        pm->Speed = 0.5f;
        if (f == 300) pm->carMovement()->setTrack(1);
        if (f == 500) pm->carMovement()->setTrack(0);
        engine->Tick(kStep);
        kv::Transform& t = pm->player->transform();
        // The first 100 frames are ignored, so the start from rest does not count as the slowest
        // moment.
        if (f > 100) slowest = std::min(slowest, pm->player->GetComponent<kv::Rigidbody>()->velocity().z);
        worstTilt = std::max(worstTilt, kv::AngleBetween(t.up(), kv::kUp));
    }
    EXPECT_GT(slowest, -3.f) << "a moment of rolling back, never a runaway";
    EXPECT_LT(worstTilt, 8.f);
    EXPECT_NEAR(pm->player->transform().position().x, CarMovement::TrackToX(0), 0.05f);
}

TEST_F(FastRoadRunTest, ALevelPlayedAgainInTheSameSessionBuildsTheSameRoad) {
    Load(5);
    WorldManager* first = WorldManager::instance();
    ASSERT_TRUE(first && first->configured());
    const size_t pools = first->enviroPrefabsContainers.size();
    ASSERT_GT(pools, 1u);
    // Errors are counted from here on, so a failure at the end points to the reloads and not to
    // the first load.
    kv::Log::ResetCounters();
    // Another level in between, then the first again, as leaving a run for the menu does.
    for (const char* scene : {"level_night", "level_fast_road"}) {
        ASSERT_TRUE(engine->LoadSceneNow(scene));
        WorldManager* w = WorldManager::instance();
        ASSERT_TRUE(w && w->configured()) << scene;
        for (int f = 0; f < 600; ++f) engine->Tick(kStep);
        EXPECT_GT(w->enviroPrefabsContainers.size(), 1u);
    }
    // The same count as after the first load shows that pools neither pile up nor go missing when
    // the level returns.
    EXPECT_EQ(WorldManager::instance()->enviroPrefabsContainers.size(), pools);
    EXPECT_EQ(kv::Log::ErrorCount(), 0) << kv::Log::LastProblem();
}

TEST_F(FastRoadRunTest, TheSameSeedGivesTheSameRun) {
    const RunResult a = RunWithTraffic(7);
    const RunResult b = RunWithTraffic(7);
    // These two checks keep the comparison from passing on runs in which nothing happened.
    EXPECT_GT(a.recycles, 20);
    EXPECT_GT(a.mobsSeen, 0) << "traffic ran";
    EXPECT_EQ(a.carPos, b.carPos);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.recycles, b.recycles);
    EXPECT_EQ(a.wrecks, b.wrecks);
    EXPECT_EQ(a.lists, b.lists);
}

}  // namespace
