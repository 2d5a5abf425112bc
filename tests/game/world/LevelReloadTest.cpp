// A level loaded a second time in one process (the next run after a run ended) lays its road
// again: its segment templates, kept from the first load, are numbered afresh.
#include <memory>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/GameRegistration.h"
#include "game/modes/ModesRegistration.h"
#include "game/profile/ProfileFixture.h"
#include "game/world/WorldManager.h"

class LevelReloadTest : public ProfileTest {};

TEST_F(LevelReloadTest, TheSecondLoadOfALevelLaysItsRoadAgain) {
    RegisterGameComponents();
    RegisterModesComponents();
    kv::Engine engine;
    engine.AddModule(std::make_unique<kv::InputModule>());
    engine.AddModule(std::make_unique<kv::PhysicsModule>());
    InstallGameContent(engine);
    InstallModesContent(engine);
    kv::content::InstallSceneResolver(engine);
    kv::Random::InitState(3);
    WorldManager::SeedRand(3);
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "first load" : "second load");
        kv::Log::ResetCounters();
        ASSERT_TRUE(engine.LoadSceneNow("level_fast_road"));
        for (int i = 0; i < 30; ++i) engine.Tick(1.f / 60);
        WorldManager* world = WorldManager::instance();
        ASSERT_NE(world, nullptr);
        EXPECT_TRUE(world->configured());
        EXPECT_GT(world->segmets.size(), 5u);
        EXPECT_EQ(kv::Log::ErrorCount(), 0);
    }
}
