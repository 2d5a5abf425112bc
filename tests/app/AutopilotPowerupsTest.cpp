// The autopilot's power-ups in a real level: the shield before a damage chest, the phantom in
// heavy traffic, neither when nothing calls for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/AutopilotPowerups.h"
#include "app/RunSummary.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "game/GameRegistration.h"
#include "game/mobs/Mob.h"
#include "game/mobs/MobManager.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/player/CarMovement.h"
#include "engine/input/Input.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"
#include "game/player/PowerupUse.h"
#include "game/player/ShieldInLevel.h"
#include "game/profile/ProfileFixture.h"
#include "game/world/WorldManager.h"

namespace {

// Loads a real road level with a stock of two shields and one phantom, then leaves chests and
// traffic to each test.
class AutopilotPowerupsTest : public ProfileTest {
  protected:
    std::unique_ptr<kv::Engine> engine;
    void SetUp() override {
        ProfileTest::SetUp();
        // The use counts are static and outlive a test, so they are cleared for the exact counts
        // checked later.
        PowerupUse::Reset();
        RegisterGameComponents();
        GameSettings::shield(2);
        GameSettings::phantomON() = 1;
        engine = std::make_unique<kv::Engine>();
        engine->AddModule(std::make_unique<kv::InputModule>());
        engine->AddModule(std::make_unique<kv::PhysicsModule>());
        engine->AddModule(std::make_unique<kv::RenderModule>());
        InstallGameContent(*engine);
        kv::content::InstallSceneResolver(*engine);
        // A fixed seed keeps the generated road the same from run to run.
        WorldManager::SeedRand(5);
        ASSERT_TRUE(engine->LoadSceneNow("level_fast_road"));
        // Switched off after loading, once the manager can exist, so that generated traffic does
        // not mix with the trucks a test places.
        if (MobManager* mm = MobManager::instance()) mm->generationOn = false;
        for (int i = 0; i < 30; ++i) engine->Tick(1.f / 60);
    }
    void TearDown() override {
        // The engine goes first, while the profile it may use is still set up.
        engine.reset();
        kv::Input::Reset();
        ProfileTest::TearDown();
    }
    // The autopilot taps the power-up's button; the tap lands on the next frame.
    void Use() {
        UsePowerupsWhenTheyHelp(*engine);
        engine->Tick(1.f / 60);
    }
    // Read afresh at each call because the car keeps moving between frames.
    kv::Vec3 CarAt() const { return PlayerManager::instance()->carMovement()->transform().position(); }
};

TEST_F(AutopilotPowerupsTest, TheShieldGoesOnBeforeADamageChestInTheLane) {
    Use();  // open road: nothing
    EXPECT_FALSE(ShieldInLevel::PlayerShielded());

    engine->BeginBuild();
    kv::SceneObject* gold = engine->CreateObject("GoldChest");
    gold->AddComponent<ChestBehaviour>()->chestType = ChestType::gold;
    kv::SceneObject* beside = engine->CreateObject("DamageBeside");
    beside->AddComponent<ChestBehaviour>()->chestType = ChestType::damage;
    engine->EndBuild();
    gold->transform().setPosition(CarAt() + kv::Vec3(0, 0, 40));
    // Same distance ahead as the gold chest but 5 units to the side. One chest is harmless and the
    // other is out of the lane, so neither should trigger the shield.
    beside->transform().setPosition(CarAt() + kv::Vec3(5, 0, 40));
    Use();
    EXPECT_FALSE(ShieldInLevel::PlayerShielded());

    engine->BeginBuild();
    kv::SceneObject* ahead = engine->CreateObject("DamageAhead");
    ahead->AddComponent<ChestBehaviour>()->chestType = ChestType::damage;
    engine->EndBuild();
    ahead->transform().setPosition(CarAt() + kv::Vec3(0, 0, 40));
    Use();
    EXPECT_TRUE(ShieldInLevel::PlayerShielded());
    Use();  // one at a time
    // Two shields less one used leaves 1, though Use ran again while the first was on.
    EXPECT_EQ(GameSettings::shield(), 1);
    EXPECT_EQ(PowerupUse::shield(), 1);
}

TEST_F(AutopilotPowerupsTest, ThePhantomGoesOnInHeavyTrafficAndTheSummaryCountsIt) {
    MobManager* mm = MobManager::instance();
    ASSERT_NE(mm, nullptr);
    std::vector<std::unique_ptr<ActiveMob>> mobs;
    auto traffic = [&](int n) {
        engine->BeginBuild();
        // Continues from the trucks already made: after traffic(2), traffic(5) adds numbers 2, 3
        // and 4.
        for (int i = int(mobs.size()); i < n; ++i) {
            kv::SceneObject* o = engine->CreateObject("Truck" + std::to_string(i));
            // Four lanes 2.5 apart, 25 between trucks: truck 0 is at x -3.75, 30 ahead; truck 3 at
            // 3.75, 105 ahead; truck 4 returns to -3.75, 130 ahead.
            o->transform().setPosition(CarAt() +
                                       kv::Vec3(float(i % 4) * 2.5f - 3.75f, 0, 30.f + 25.f * float(i)));
            mobs.push_back(std::make_unique<ActiveMob>());
            mobs.back()->additionalObject = o;
        }
        engine->EndBuild();
        // Emptied first so that earlier trucks are not listed twice. The manager gets raw
        // pointers; the local vector owns the mobs.
        mm->_mobs.clear();
        for (auto& m : mobs) mm->_mobs.push_back(m.get());
    };
    traffic(2);
    Use();
    EXPECT_FALSE(PlayerManager::instance()->parametrs()->widmo);
    traffic(5);
    Use();
    // The mobs die with this test body, before TearDown destroys the engine, so the manager must
    // not keep their pointers.
    mm->_mobs.clear();
    EXPECT_TRUE(PlayerManager::instance()->parametrs()->widmo);

    RunSummary s;
    RunTracker().Finish(*engine, s);
    EXPECT_EQ(s.powerupsUsed.at("phantom"), 1);
    // at() throws on a missing key, so an unused power-up must still be listed with 0.
    EXPECT_EQ(s.powerupsUsed.at("shield"), 0);
    EXPECT_NE(s.Json().find("\"powerups_used\""), std::string::npos);
}

}  // namespace
