// Pictures of the shop for the project's documentation: the shop and abilities screens in the
// main menu and the refill offer of a run. Runs only when KORVANE_SCREENSHOT_DIR names a folder:
//   KORVANE_SCREENSHOT_DIR=docs/screenshots build/<dir>/tests/test_game --gtest_filter='ShopScreenshots.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screenshot.h"
#include "game/GameRegistration.h"
#include "game/profile/GameSettings.h"
#include "game/shop/SandboxBillingProvider.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopMenu.h"
#include "game/ui/GuiManager.h"
#include "prefs/TempDir.h"

namespace {
struct Shot {
    const char* file;
    const char* scene;
    const char* locale;
    int framesBefore;
    void (*open)(kv::Engine&);
    int w = 1280, h = 720;
};
}  // namespace

TEST(ShopScreenshots, StationsAndTheRefillOffer) {
    const char* outDir = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (!outDir || !*outDir) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";
    std::filesystem::create_directories(outDir);
    const Shot shots[] = {
        {"shop.png", "main_menu", "de_DE", 5,
         [](kv::Engine&) { ShopMenu::instance()->Go(ShopMenu::Station::Shop); }},
        {"shop-confirm.png", "main_menu", "en_US", 5,
         [](kv::Engine&) {
             ShopMenu::instance()->Go(ShopMenu::Station::Shop);
             ShopController::StartPurchase("v1_gold_safe");
         }},
        {"abilities.png", "main_menu", "en_US", 5,
         [](kv::Engine&) {
             GameSettings::Cash(30000);
             GameSettings::abilities()[0].level = 2;
             GameSettings::abilities()[2].level = 4;
             ShopMenu::instance()->Go(ShopMenu::Station::Abilities);
         }},
        {"shop-portrait.png", "main_menu", "en_GB", 5,
         [](kv::Engine&) { ShopMenu::instance()->Go(ShopMenu::Station::Shop); }, 720, 1280},
        {"refill-offer.png", "level_fast_road", "en_US", 300,
         [](kv::Engine&) { GuiManager::instance()->GasOut(90); }},
        {"out-of-nitro.png", "level_fast_road", "en_US", 300,
         [](kv::Engine&) { GuiManager::instance()->NitroOut(); }},
        {"gold-store-in-run.png", "level_fast_road", "fr_FR", 300,
         [](kv::Engine&) {
             GuiManager::instance()->OpenWindow(GuiManager::instance()->moreGold.get(), nullptr);
         }},
    };
    for (const Shot& s : shots) {
        const int w = s.w, h = s.h;
        SCOPED_TRACE(s.file);
        kv::test::TempDir dir;
        ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
        GameSettings::Restart();
        kv::Input::Reset();
        RegisterGameComponents();
        ShopController::SetBilling(std::make_unique<SandboxBillingProvider>(s.locale));
        kv::HeadlessContext ctx;
        ASSERT_TRUE(ctx.Create(w, h));
        {
            kv::Engine engine;
            engine.AddModule(std::make_unique<kv::InputModule>());
            engine.AddModule(std::make_unique<kv::PhysicsModule>());
            engine.AddModule(std::make_unique<kv::RenderModule>(&ctx));
            kv::Screen::SetSize(w, h);
            InstallGameContent(engine);
            kv::content::InstallSceneResolver(engine);
            kv::Random::InitState(7);
            ASSERT_TRUE(engine.LoadSceneNow(s.scene));
            for (int i = 0; i < s.framesBefore; ++i) engine.Tick(1.f / 60);
            s.open(engine);
            for (int i = 0; i < 150; ++i) engine.Tick(1.f / 60);
            std::string path = (std::filesystem::path(outDir) / s.file).string();
            EXPECT_TRUE(kv::RenderSceneToPng(engine, path, w, h)) << path;
        }
        kv::Time::setTimeScale(1);
        kv::PrefsStore::Instance().CloseWithoutSaving();
    }
}
