// The autopilot's garage visits, made with the garage's keys in a menu with only the garage:
// with cash it buys the cheapest affordable car, then paints for the car it drives; without cash
// it buys nothing. What it bought is what the purchase watch reads off the profile.
#include <gtest/gtest.h>

#include "app/AutopilotShop.h"
#include "app/MenuPurchases.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/GameRegistration.h"
#include "game/garage/Buy.h"
#include "game/garage/GarageStation.h"
#include "game/garage/MainMenu_CarControler.h"
#include "game/modes/LevelsManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileFixture.h"

namespace {

class AutopilotGarageTest : public ProfileTest {
  protected:
    std::unique_ptr<kv::Engine> engine;
    MenuPurchases watch;

    void SetUp() override {
        ProfileTest::SetUp();
        kv::Input::Reset();
        RegisterGameComponents();
        engine = std::make_unique<kv::Engine>();
        engine->AddModule(std::make_unique<kv::InputModule>());
        engine->AddModule(std::make_unique<kv::PhysicsModule>());
        InstallGameContent(*engine);
        engine->RegisterScene(LevelsManager::MainMenuName, [](kv::Engine& e, kv::Scene&) {
            e.CreateObject("GarageStation")->AddComponent<GarageStation>();
            return true;
        });
        ASSERT_TRUE(engine->LoadSceneNow(LevelsManager::MainMenuName));
        Frames(2);
    }
    void TearDown() override {
        engine.reset();
        kv::Input::Reset();
        ProfileTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Tick(1.f / 60);
            watch.Frame(*engine);
        }
    }
    // One trip after another until `want` things were bought or `trips` trips were made.
    void Shop(AutopilotShop& shop, size_t want, int trips) {
        for (int t = 0; t < trips && watch.garageItems().size() < want; ++t) {
            shop.Plan();
            for (int f = 0; f < 60 * 60 && shop.Shopping(); ++f) {
                shop.BeforeFrame(*engine, 1.f / 60);
                Frames(1);
            }
            ASSERT_FALSE(shop.Shopping()) << "a trip did not end";
        }
    }
};

TEST_F(AutopilotGarageTest, BuysACarThenPaintsNowAndThen) {
    GameSettings::Cash(20000);
    AutopilotShop shop(3);
    Shop(shop, 3, 30);
    const auto& bought = watch.garageItems();
    ASSERT_GE(bought.size(), 2u);
    EXPECT_EQ(bought[0], "car:Omerta");
    EXPECT_EQ(bought[1].rfind("paint:Omerta/", 0), 0u) << bought[1];
    EXPECT_EQ(Store().GetInt("CarPossesion1", 0), 1);
    EXPECT_EQ(Store().GetInt("CurrentCar", 0), 1);
    EXPECT_GE(GameSettings::Cash(), 0);
    EXPECT_TRUE(watch.shopItems().empty());
    EXPECT_EQ(watch.cashSpent(), 0) << "garage purchases are not shop spending";

    GameSettings::Cash(0);
    const size_t before = bought.size();
    Shop(shop, before + 1, 10);
    EXPECT_EQ(watch.garageItems().size(), before);
}

}  // namespace
