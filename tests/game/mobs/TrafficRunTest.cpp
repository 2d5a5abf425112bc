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

// The fast-road level played headless for 5,000 frames with a seed and nobody steering.
TEST(TrafficRun, TrafficFlowsInEveryLaneAndHitsTheCarAsTheRulesSay) {
    const std::string level = kv::content::ContentDir() + "/scenes/level_fast_road.json";
    std::string text;
    if (!kv::content::ReadTextFile(level, text)) GTEST_SKIP() << "no level_fast_road scene yet";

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
    ASSERT_TRUE(engine.LoadSceneNow("level_fast_road"));

    MobManager* mm = MobManager::instance();
    PlayerManager* pm = PlayerManager::instance();
    ASSERT_NE(mm, nullptr);
    ASSERT_NE(pm, nullptr);

    std::set<int> spawnLanes;
    std::set<const Mob*> seenTrucks;
    int retired = 0, hits = 0, badSteps = 0, prevCount = 0;
    float prevDamage = 0;
    for (int frame = 0; frame < 5000; ++frame) {
        engine.Tick(1.f / 60);
        kv::SceneObject* car = pm->player.get();
        if (!car) continue;
        const float carZ = car->transform().position().z;
        for (const ActiveMob* r : mm->_mobs) {
            if (!r->truck) continue;
            if (seenTrucks.insert(r->truck).second || r->position().z > carZ + mm->spawnOffset - 40)
                spawnLanes.insert(CarMovement::XToTrack(r->position().x));
        }
        if (mm->mobCount < prevCount) retired += prevCount - mm->mobCount;
        prevCount = mm->mobCount;
        if (pm->damage() > prevDamage + 1e-4f) {
            ++hits;
            const float step = pm->damage() - prevDamage;
            CarCollisions* cc = car->GetComponent<CarCollisions>();
            const bool known =
                cc && (std::fabs(step - cc->SideTruckHitDamage) < 1e-3f ||
                       std::fabs(step - cc->RearTruckHitDamage) < 1e-3f ||
                       std::fabs(step - 4 * cc->RearTruckHitDamage) < 1e-3f || pm->damage() >= 1);
            if (!known) ++badSteps;
        }
        prevDamage = pm->damage();
    }
    EXPECT_EQ(spawnLanes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GT(retired, 0);
    EXPECT_GT(hits, 0);
    EXPECT_EQ(badSteps, 0);
    EXPECT_EQ(mm->mobCount, int(mm->_mobs.size()));

    kv::PrefsStore::Instance().CloseWithoutSaving();
    ResourcesManager::ResetToDefaults();
}
