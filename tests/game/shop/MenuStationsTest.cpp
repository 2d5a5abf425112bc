// The main menu's shop and abilities stations, driven as a player would: keys open them, taps
// buy, and the menu's level start waits while one is open.
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "game/GameRegistration.h"
#include "game/profile/GameSettings.h"
#include "game/shop/AbillityPanel.h"
#include "game/shop/PurchaseConfirm.h"
#include "game/shop/SandboxBillingProvider.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopMenu.h"
#include "prefs/TempDir.h"

namespace {

// A menu with only the stations, a stand-in level start and the camera that takes the taps.
inline const char* StationsScene() {
    // The "Play" object is what levelStart refers to, so the test can watch it being switched off
    // and on. Tap finds the camera by the name "MenuCamera", so the two must stay in step.
    return R"({"objects": [
      {"name": "MenuCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "fieldOfView": 50}, {"type": "MirvakInputManager"}]},
      {"name": "Play"},
      {"name": "Stores", "position": [0, 0, -4], "scale": [0.45, 0.45, 0.45],
       "components": [{"type": "ShopMenu", "levelStart": {"ref": "Play"}}]}
    ]})";
}

// The scene is small, but it runs on the game's registered components and real input, physics and
// render modules. Keys and taps are injected and take effect as frames are ticked.
class MenuStations : public ::testing::Test {
  protected:
    kv::test::TempDir dir;
    std::unique_ptr<kv::Engine> engine;
    // Not owned: ShopController takes the provider, and this pointer is kept only to script its
    // answers.
    SandboxBillingProvider* sandbox = nullptr;

    void SetUp() override {
        ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
        GameSettings::Restart();
        kv::Input::Reset();
        kv::Screen::SetSize(1280, 720);
        RegisterGameComponents();
        // The provider is installed before the scene loads, so the store is already there when
        // ShopMenu and its confirm sheet come up. The raw pointer has to be taken before the move
        // empties p.
        auto p = std::make_unique<SandboxBillingProvider>("en_US");
        sandbox = p.get();
        ShopController::SetBilling(std::move(p));
        engine = std::make_unique<kv::Engine>();
        engine->AddModule(std::make_unique<kv::InputModule>());
        engine->AddModule(std::make_unique<kv::PhysicsModule>());
        engine->AddModule(std::make_unique<kv::RenderModule>());
        InstallGameContent(*engine);
        kv::content::InstallSceneResolver(*engine);
        engine->RegisterScene("stations", [](kv::Engine& e, kv::Scene&) {
            std::string err;
            bool ok = kv::content::BuildSceneFromText(e, StationsScene(), "stations", err);
            // The build error is reported here because the caller only sees that the load failed.
            if (!ok) ADD_FAILURE() << err;
            return ok;
        });
        ASSERT_TRUE(engine->LoadSceneNow("stations"));
        Tick(2);
    }
    void TearDown() override {
        // The engine goes first, while the preferences are still open for its objects. The store
        // is then closed before the temporary directory is removed with the fixture.
        engine.reset();
        kv::Input::Reset();
        kv::PrefsStore::Instance().CloseWithoutSaving();
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Tick(1.f / 60);
    }
    // The release gets a frame of its own, so a later press of the same key counts as a new one.
    // The test presses S twice.
    void Key(kv::KeyCode k) {
        kv::Input::InjectKey(k, true);
        Tick();
        kv::Input::InjectKey(k, false);
        Tick();
    }
    // The tap goes to the object's place on the screen and not to the object itself, so whatever
    // stands in front receives it. This is how the test can show that the confirm sheet shields
    // the shop.
    void Tap(kv::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        kv::Camera* cam = engine->Find("MenuCamera")->GetComponent<kv::Camera>();
        kv::Vec3 p = cam->WorldToScreenPoint(o->transform().position());
        kv::Input::InjectTap({p.x, p.y});
        Tick(2);
    }
};

TEST_F(MenuStations, TheShopSellsThroughTheStoreAndTheAbilitiesForCash) {
    ShopMenu* menu = ShopMenu::instance();
    ASSERT_NE(menu, nullptr);
    kv::SceneObject* play = engine->Find("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(menu->shop->activeSelf());

    Key(kv::KeyCode::S);
    EXPECT_EQ(menu->open(), ShopMenu::Station::Shop);
    EXPECT_FALSE(play->activeSelf()) << "no level starts under an open station";
    // A scripted approval answers the purchase at once, without the sheet. It covers one purchase,
    // so the later one has to ask.
    sandbox->Script(SandboxBillingProvider::Answer::Approve);
    Tap(engine->Find("Stores/Shop/Buy_v1_trunk_full_of_gold"));
    EXPECT_EQ(GameSettings::Cash(), 125000);
    // The tap bought gold and did not also start a level behind the station.
    EXPECT_EQ(engine->activeSceneName(), "stations");

    Key(kv::KeyCode::A);
    EXPECT_FALSE(menu->shop->activeSelf());
    EXPECT_TRUE(menu->abilities->activeSelf());
    auto* panel = engine->Find("Stores/Abilities/Ability1")->GetComponent<AbillityPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name->text(), "NITRO CAPACITY");
    // Level 0 shows one star and the first price. Buying takes 1000 from 125000, lights the second
    // star and moves the price on to 4000.
    EXPECT_EQ(panel->price->text(), "1000");
    EXPECT_EQ(panel->starsOn[0]->activeSelf(), true);
    EXPECT_EQ(panel->starsOn[1]->activeSelf(), false);
    Tap(engine->Find("Stores/Abilities/Ability1/Buy"));
    EXPECT_EQ(GameSettings::Cash(), 124000);
    EXPECT_EQ(GameSettings::abilities()[1].level, 1);
    EXPECT_EQ(panel->price->text(), "4000");
    EXPECT_TRUE(panel->starsOn[1]->activeSelf());

    // Unscripted, the sandbox asks through its sheet; the shop behind takes no taps meanwhile.
    Key(kv::KeyCode::S);
    Tap(engine->Find("Stores/Shop/Buy_hp_1"));
    PurchaseConfirm* confirm = PurchaseConfirm::instance();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->asking());
    EXPECT_EQ(confirm->question->text(), "Buy A Few Lives for $2.99?");
    // Taken before the answer, so that CANCEL can be seen to grant nothing and BUY to add exactly
    // eight.
    int packs = GameSettings::health();
    // Had this tap reached the shop, the question would now name the other product.
    Tap(engine->Find("Stores/Shop/Buy_hp_2"));
    EXPECT_EQ(confirm->question->text(), "Buy A Few Lives for $2.99?");
    Tap(engine->Find("Stores/PurchaseConfirm/Sheet/CANCEL"));
    EXPECT_FALSE(confirm->asking());
    EXPECT_EQ(GameSettings::health(), packs);
    Tap(engine->Find("Stores/Shop/Buy_hp_1"));
    Tap(engine->Find("Stores/PurchaseConfirm/Sheet/BUY"));
    EXPECT_EQ(GameSettings::health(), packs + 8);

    // One Escape from the shop closes the stations, even though the abilities were visited in
    // between, and the level start becomes active again.
    Key(kv::KeyCode::Escape);
    EXPECT_EQ(menu->open(), ShopMenu::Station::None);
    EXPECT_TRUE(play->activeSelf());
}

}  // namespace
