// Pictures of every main-menu station and of a notification screen, wide and upright, for the
// project's documentation. Runs only when KORVANE_SCREENSHOT_DIR names a folder, in a window (under
// a virtual display when there is no real one):
//   KORVANE_SCREENSHOT_DIR=docs/screenshots xvfb-run -a -s '-screen 0 1280x1280x24'
//       build/default/tests/test_game --gtest_filter='MenuScreenshots.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "game/ScreenshotStage.h"
#include "game/modes/LevelsManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/MainMenuControler.h"
#include "game/ui/MenuStations.h"
#include "game/ui/Notification.h"

TEST(MenuScreenshots, EveryStationWideAndUpright) {
    const std::string outDir = kv::test::ScreenshotDir();
    if (outDir.empty()) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    namespace St = MenuStations;
    const std::pair<int, const char*> stations[] = {
        {St::Home, "home"},
        {St::Levels, "levels"},
        {St::Missions, "missions"},
        {St::Garage, "garage"},
        {St::Stores, "shop"},
        {St::Abilities, "abilities"},
        {St::Settings, "settings"},
        {St::NeedMoreCash, "need-gold"},
        {St::MysteryBox, "mystery-box"},
        {St::BoosterPacks, "booster-packs"},
        {St::Achievements, "trophies"},
        {St::Notifications, "run-summary"},
    };
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        kv::test::ScreenshotStage stage;
        LevelsManager::RegisterLevels();
        ASSERT_TRUE(stage.StartInWindow(w, h));
        kv::Engine& engine = stage.engine();
        GameSettings::Cash(12500);
        ASSERT_TRUE(engine.LoadSceneNow("main_menu"));
        for (int i = 0; i < 30; ++i) engine.Tick(1.f / 60);
        for (auto [id, name] : stations) {
            SCOPED_TRACE(name);
            MainMenuControler* m = MainMenuControler::instance();
            ASSERT_NE(m, nullptr);
            if (id == St::Notifications) {
                // A finished run: the score summary with its stars and records.
                GameSettings::NewScore(18250);
                GameSettings::lastStars() = 4;
                GameSettings::speed() = 130;
                Notification* n = Notification::instance();
                n->Enqueue(n->ScoreSummaryScreen.get());
                n->ShowNotifications();
            } else {
                m->QuickChangeMenuCamera(id);
            }
            for (int i = 0; i < 150; ++i) engine.Tick(1.f / 60);
            std::string file = std::string(name) + (w > h ? "" : "-portrait") + ".png";
            stage.Capture(outDir, "menu-" + file);
        }
    }
}
