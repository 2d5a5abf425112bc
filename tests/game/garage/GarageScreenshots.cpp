// Pictures of the garage (two cars in two paints with their parts) and of the plate grid, for
// the project's documentation. Runs only when KORVANE_SCREENSHOT_DIR names a folder:
//   KORVANE_SCREENSHOT_DIR=docs/screenshots build/<dir>/tests/test_game --gtest_filter='GarageScreenshots.*'
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "game/ScreenshotStage.h"
#include "game/garage/Buy.h"
#include "game/garage/GarageStation.h"
#include "game/garage/MainMenu_CarControler.h"
#include "game/pickups/LicensePlatesManager.h"
#include "game/profile/GameSettings.h"

namespace {

using GS = GameSettings;

// One picture to take: the file it goes to, the save it shows and whether the plate grid is up.
struct Shot {
    const char* file;
    std::function<void()> profile;  // before the menu loads
    bool plates;
};

TEST(GarageScreenshots, TwoCarsAndThePlateGrid) {
    const std::string outDir = kv::test::ScreenshotDir();
    // Without a folder the test skips before any stage is made, so an ordinary test run renders
    // nothing.
    if (outDir.empty()) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";
    const int w = 1280, h = 720;
    // This is a reference to the accessor function, not to a store: each s() in the lambdas asks
    // for the store when the lambda runs.
    auto& s = kv::PrefsStore::Instance;
    const Shot shots[] = {
        {"garage-rasty.png",
         [&] {
             s().SetInt("CarpaintPossesion0index2", 1);
             GS::saveCarpaint(0, 2);
             GS::saveRims(0, 1);
             GS::saveRearSpoiler(0, 2);
             GS::Cash(4200);
         },
         false},
        {"garage-aston-gold.png",
         [&] {
             // Ownership and selection are separate keys, so the car is marked as owned and also
             // made current; the paint below gets the same pair.
             s().SetInt("CarPossesion5", 1);
             s().SetInt("CurrentCar", 5);
             s().SetInt("CarpaintPossesion5index11", 1);
             GS::saveCarpaint(5, 11);
             GS::saveRims(5, 5);
             GS::saveFrontSpoiler(5, 2);
             GS::saveRearSpoiler(5, 3);
             GS::saveNeon(5, 1);
             GS::Cash(123450);
         },
         false},
        {"garage-plates.png",
         [&] {
             GS::Stars_BestScore(3);
             GS::korvane_fanpage_liked(1);
             LicensePlatesManager::GetPlatesForType(LicensePlateEnum::LIMO);
             LicensePlatesManager::GetPlatesForType(LicensePlateEnum::SWAG);
         },
         true},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        kv::test::ScreenshotStage stage;
        shot.profile();
        // The order matters: the profile is written first, and the menu scene is loaded only after
        // the reopen and the start, so it comes up on these values.
        ASSERT_TRUE(stage.Reopen());
        ASSERT_TRUE(stage.Start(w, h));
        kv::Engine& engine = stage.engine();
        ASSERT_TRUE(engine.LoadSceneNow("main_menu"));
        engine.Tick(1.f / 60);
        GarageStation* g = engine.FindObjectOfType<GarageStation>();
        ASSERT_NE(g, nullptr);
        g->open = true;
        g->showPlates = shot.plates;
        g->Refresh();
        // 200 frames are about 3.3 seconds of game time, run after Refresh() so that the picture
        // shows a scene that has been playing with the new panel state.
        for (int i = 0; i < 200; ++i) engine.Tick(1.f / 60);
        stage.Capture(outDir, shot.file);
    }
}

}  // namespace
