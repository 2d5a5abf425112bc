// The interface inside a real level scene: the run state opens and closes its windows.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderModule.h"
#include "game/GameRegistration.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/shop/RepairByHealthPacks.h"
#include "game/shop/UpsellButtonInLevel.h"
#include "game/ui/GuiManager.h"
#include "prefs/TempDir.h"

// The fast road level on a fresh profile, with the same seed every time.
class InterfaceInLevel : public ::testing::Test {
  protected:
    kv::test::TempDir dir;
    std::unique_ptr<kv::Engine> engine;

    // Same order as in the interface fixture, but the scene resolver finds the real level by its
    // name, with car and traffic. The random seed is set right before loading, so that whatever
    // the level draws while it is built comes out the same in each test.
    void SetUp() override {
        ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
        GameSettings::Restart();
        kv::Input::Reset();
        RegisterGameComponents();
        engine = std::make_unique<kv::Engine>();
        engine->AddModule(std::make_unique<kv::InputModule>());
        engine->AddModule(std::make_unique<kv::PhysicsModule>());
        engine->AddModule(std::make_unique<kv::RenderModule>());
        kv::Screen::SetSize(1280, 720);
        InstallGameContent(*engine);
        kv::content::InstallSceneResolver(*engine);
        kv::Random::InitState(11);
        ASSERT_TRUE(engine->LoadSceneNow("level_fast_road"));
    }
    void TearDown() override {
        engine.reset();
        // The time scale is static, and a test may end with the run frozen at 0.
        kv::Time::setTimeScale(1);
        kv::PrefsStore::Instance().CloseWithoutSaving();
    }
    // Fixed steps of 1/60 s, so 60 frames are one second of unfrozen play.
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) engine->Tick(1.f / 60);
    }
};

TEST_F(InterfaceInLevel, WreckOpensSaveMeAndARepairDrivesOn) {
    Tick(60);
    GuiManager* gui = GuiManager::instance();
    PlayerManager* pm = PlayerManager::instance();
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(pm, nullptr);
    EXPECT_TRUE(gui->hudShown());

    // Damage runs up to 1, which wrecks the car. The run state then opens the save-me window by
    // itself within three frames; nothing here calls the interface manager.
    pm->setDamage(1);
    Tick(3);
    EXPECT_TRUE(gui->saveMe->activeSelf());
    EXPECT_FALSE(gui->hudShown());
    EXPECT_EQ(kv::Time::timeScale(), 0.f);

    int packs = GameSettings::health();
    // Without a pack the button would lead to the health store instead of repairing.
    ASSERT_GE(packs, 1);
    RepairByHealthPacks* repair = gui->saveMe->GetComponentInChildren<RepairByHealthPacks>(true);
    ASSERT_NE(repair, nullptr);
    repair->OnTouch();
    // The pack is taken and time runs again within the touch itself, before another frame; the HUD
    // and the car come back later.
    EXPECT_EQ(GameSettings::health(), packs - 1);
    EXPECT_EQ(kv::Time::timeScale(), 1.f);
    // 150 frames are 2.5 s, a second more than the comeback needs.
    Tick(150);  // the car comes back after 1.5 s
    EXPECT_TRUE(gui->hudShown());
    EXPECT_FALSE(gui->saveMe->activeSelf());
    // Asked for again, so the check is on the manager that is current after the comeback.
    EXPECT_TRUE(PlayerManager::instance()->IsAlive());
    EXPECT_FALSE(PlayerManager::instance()->killed());
}

// The out-of-nitro window sells a full store for 500 gold: never when the store is already full,
// and the charge is saved with the purchase.
TEST_F(InterfaceInLevel, TheNitroUpsellChargesOnlyForRoomInTheStore) {
    Tick(30);
    GuiManager* gui = GuiManager::instance();
    PlayerManager* pm = PlayerManager::instance();
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(pm, nullptr);
    auto* upsell = gui->nitro->GetComponentInChildren<UpsellButtonInLevel>(true);
    ASSERT_NE(upsell, nullptr);

    GameSettings::Cash(1200);
    // Emptied first, so that there is room to sell: 1200 gold less 500 leaves 700.
    pm->Nitro.clearNitro();
    gui->NitroOut();
    upsell->OnTouch();
    EXPECT_FLOAT_EQ(pm->Nitro.getNitro(), float(pm->Nitro.boostCapacity));
    EXPECT_EQ(GameSettings::Cash(), 700);
    // The purchase also ends the freeze that the window had brought.
    EXPECT_EQ(kv::Time::timeScale(), 1.f);

    // The store is still full from the first purchase, so this touch must leave the 700 alone.
    gui->NitroOut();
    upsell->OnTouch();
    EXPECT_EQ(GameSettings::Cash(), 700) << "a full store is not sold again";

    // 200 is below the price of 500: the touch leads to the need-more-gold window and takes
    // nothing.
    GameSettings::Cash(200);
    pm->Nitro.clearNitro();
    gui->NitroOut();
    upsell->OnTouch();
    EXPECT_TRUE(gui->needMoreGold->activeSelf());
    EXPECT_EQ(GameSettings::Cash(), 200);
    // The stored balance is still the 700 of the purchase, though the profile now holds 200:
    // setting the cash does not write it to the store, buying does. The default of -1 would show
    // that nothing had been written.
    EXPECT_EQ(kv::PrefsStore::Instance().GetInt("totalScore", -1), 700) << "saved with the purchase";
}
