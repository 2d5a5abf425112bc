/*
 * Plays one endless level with fixed seeds and an unsteered car, and tallies from outside what
 * traffic and collisions do. Each pass of the loop ticks the engine, then compares the managers'
 * state with values kept from the previous frame: a changed collision stamp counts as a hit, a
 * lower mob count as retired records. Afterwards the tallies are checked against the game's own
 * counters and the total damage. The prefs store must be open before the settings and the scene
 * are loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "game/GameRegistration.h"
#include "game/mobs/MobManager.h"
#include "game/player/CarCollisions.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ResourcesManager.h"
#include "game/world/WorldManager.h"
#include "prefs/TempDir.h"

// An endless road level played headless for 5,000 frames with a seed and nobody steering. The
// car stays in lane 2 and keeps running into the trucks ahead of it there; the truck damage is
// tuned low so that it lasts the whole run.
TEST(TrafficRun, TrafficFlowsInEveryLaneAndHitsTheCarAsTheRulesSay) {
    // The first scene file that can be read wins. With neither present the test skips here, before
    // the store is opened, so there is nothing to undo.
    std::string level, text;
    for (const char* name : {"level_fast_road", "level_road_66"}) {
        if (kv::content::ReadTextFile(kv::content::ContentDir() + "/scenes/" + name + ".json", text)) {
            level = name;
            break;
        }
    }
    if (level.empty()) GTEST_SKIP() << "no endless road level";

    kv::test::TempDir dir;
    ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
    GameSettings::Restart();
    kv::Engine engine;
    engine.AddModule(std::make_unique<kv::PhysicsModule>());
    RegisterGameComponents();
    InstallGameContent(engine);
    kv::content::InstallSceneResolver(engine);
    kv::Random::InitState(2024);
    WorldManager::rand().Seed(2024);
    // These values are static and outlive the engine, so they are put back at the end. Both are
    // equal because the final damage check multiplies rear and side hits by a single per-hit
    // figure.
    ResourcesManager::TruckRearDMG = 0.05f;
    ResourcesManager::TruckSideDMG = 0.05f;
    ASSERT_TRUE(engine.LoadSceneNow(level));

    std::set<int> spawnLanes;
    int retired = 0, rearHits = 0, sideHits = 0, knockedAside = 0, thrownBack = 0, prevCount = 0;
    float lastRear = 0, lastSide = 0, prevVz = 0;
    int prevTrack = 2;
    for (int frame = 0; frame < 5000; ++frame) {
        engine.Tick(1.f / 60);
        // Both are looked up every frame: a scene change would leave them behind.
        MobManager* mm = MobManager::instance();
        PlayerManager* pm = PlayerManager::instance();
        ASSERT_TRUE(mm && pm) << "the level was left at frame " << frame;
        ASSERT_FALSE(pm->killed()) << "wrecked at frame " << frame;
        kv::SceneObject* car = pm->player.get();
        CarMovement* cm = pm->carMovement();
        CarCollisions* cc = car ? car->GetComponent<CarCollisions>() : nullptr;
        kv::Rigidbody* rb = cm ? cm->body() : nullptr;
        ASSERT_TRUE(cc && rb);

        const float carZ = car->transform().position().z;
        // Only trucks within 20 units of the spawn distance, or beyond it, are sampled, so the
        // lane noted is close to the one they appeared in. The set absorbs a truck seen on several
        // frames.
        for (const ActiveMob* r : mm->_mobs)
            if (r->truck && r->position().z > carZ + mm->spawnOffset - 20)
                spawnLanes.insert(CarMovement::XToTrack(r->position().x));
        // This is a net drop: one spawn and one retirement in the same frame cancel out. The tally
        // can therefore be too low, which is why the spawn check below uses "at least".
        if (mm->mobCount < prevCount) retired += prevCount - mm->mobCount;
        prevCount = mm->mobCount;
        EXPECT_EQ(mm->mobCount, int(mm->_mobs.size()));

        if (cc->_lastRearCollision != lastRear) {
            ++rearHits;
            lastRear = cc->_lastRearCollision;
            if (rb->velocity().z < prevVz) ++thrownBack;
        }
        if (cc->_lastSideCollision != lastSide) {
            ++sideHits;
            lastSide = cc->_lastSideCollision;
            if (cm->track() != prevTrack) ++knockedAside;
        }
        // Updated after the hit checks, which need the lane and speed from before this tick.
        prevTrack = cm->track();
        prevVz = rb->velocity().z;
    }
    PlayerManager* pm = PlayerManager::instance();
    CarCollisions* cc = pm->player->GetComponent<CarCollisions>();
    EXPECT_EQ(spawnLanes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GT(retired, 3);
    EXPECT_GT(rearHits, 5);
    EXPECT_EQ(thrownBack, rearHits);
    EXPECT_EQ(knockedAside, sideHits);
    EXPECT_EQ(cc->rearHits + cc->sideHits, rearHits + sideHits);
    EXPECT_GE(MobManager::instance()->trucksSpawned, retired + MobManager::instance()->mobCount);
    // Every hit cost the tuned damage and nothing else did.
    EXPECT_NEAR(pm->damage(), (rearHits + sideHits) * cc->RearTruckHitDamage, 1e-3f);

    kv::PrefsStore::Instance().CloseWithoutSaving();
    ResourcesManager::ResetToDefaults();
}
