// Pictures of the shop for the project's documentation: the shop and abilities screens in the
// main menu and the refill offer of a run. Runs only when KORVANE_SCREENSHOT_DIR names a folder:
//   KORVANE_SCREENSHOT_DIR=docs/screenshots build/<dir>/tests/test_game --gtest_filter='ShopScreenshots.*'
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/ScreenshotStage.h"
#include "game/profile/GameSettings.h"
#include "game/shop/SandboxBillingProvider.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopMenu.h"
#include "game/ui/GuiManager.h"

namespace {
// One picture: the scene to load, the frames to run before open is called, and the window size.
// The size defaults to landscape, and the portrait row overrides both numbers.
struct Shot {
    const char* file;
    const char* scene;
    const char* locale;
    int framesBefore;
    // A plain function pointer, so the lambdas in the table cannot capture anything. They work
    // through the engine passed in or the game's singletons.
    void (*open)(kv::Engine&);
    int w = 1280, h = 720;
};
}  // namespace

TEST(ShopScreenshots, StationsAndTheRefillOffer) {
    const std::string outDir = kv::test::ScreenshotDir();
    if (outDir.empty()) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";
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
             // The balance and levels are set before the station opens, so the screen is built
             // from them.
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
        // The stage lives for one pass of the loop, so every picture starts with a new engine and
        // no window left open by the previous one.
        kv::test::ScreenshotStage stage;
        // The provider goes in before the scene is loaded, so the shop finds the row's locale from
        // its first frame.
        ShopController::SetBilling(std::make_unique<SandboxBillingProvider>(s.locale));
        ASSERT_TRUE(stage.Start(w, h));
        kv::Engine& engine = stage.engine();
        ASSERT_TRUE(engine.LoadSceneNow(s.scene));
        // At 60 steps a second, 5 frames let the menu come up and 300 give a run five seconds on
        // the road.
        for (int i = 0; i < s.framesBefore; ++i) engine.Tick(1.f / 60);
        s.open(engine);
        // Another 150 frames, or 2.5 seconds, pass between opening and capture, so the picture
        // shows the screen settled and not halfway through opening.
        for (int i = 0; i < 150; ++i) engine.Tick(1.f / 60);
        stage.Capture(outDir, s.file);
    }
}
