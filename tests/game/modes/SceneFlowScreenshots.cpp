// Pictures of the splash, a tutorial step and the achievements screen, for the project's
// documentation. Runs only when KORVANE_SCREENSHOT_DIR names a folder (it draws offscreen):
//   KORVANE_SCREENSHOT_DIR=docs/screenshots build/<dir>/tests/test_game
//   --gtest_filter='SceneFlowScreenshots.*'
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "game/ScreenshotStage.h"
#include "game/modes/Achievements.h"
#include "game/modes/AchievementsScreen.h"

TEST(SceneFlowScreenshots, SplashTutorialAndAchievements) {
    const std::string outDir = kv::test::ScreenshotDir();
    // Without a folder the test is skipped, not failed, so an ordinary test run needs no offscreen
    // drawing.
    if (outDir.empty()) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";

    struct Shot {
        const char* file;
        const char* scene;
        // Frames are 1/60 s each and set the moment of the picture: 40 is about 0.7 s into the
        // splash, 110 about 1.8 s, and 150 is 2.5 s into the level.
        int width, height, frames;
        std::function<void()> before;
    };
    const Shot shots[] = {
        {"splash.png", "splash", 1280, 720, 40, nullptr},
        {"splash-second.png", "splash", 1280, 720, 110, nullptr},
        {"tutorial-step.png", "level_fast_road", 1280, 720, 150, nullptr},
        {"tutorial-step-portrait.png", "level_fast_road", 720, 1280, 150, nullptr},
        {"achievements.png", "main_menu", 1280, 720, 20,
         [] {
             for (int id : {0, 1, 5, 8, 9, 10, 11, 18}) Achievements::checkAndSet(id);
             kv::PrefsStore::Instance().SetFloat("speedRecord", 131.6f);
         }},
        {"achievements-portrait.png", "main_menu", 720, 1280, 20,
         [] {
             for (int id : {0, 1, 5, 8, 9, 10, 11, 18}) Achievements::checkAndSet(id);
             kv::PrefsStore::Instance().SetFloat("speedRecord", 131.6f);
         }},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        {
            // Each shot gets its own stage, and the inner block destroys it before the
            // achievements are reset below.
            kv::test::ScreenshotStage stage;
            // Achievement state outlives a stage, so it is reset before and after each shot;
            // otherwise unlocks would carry over into the next picture or a later test.
            Achievements::Restart();
            ASSERT_TRUE(stage.Start(s.width, s.height));
            kv::Engine& engine = stage.engine();
            ASSERT_TRUE(engine.LoadSceneNow(s.scene));
            // Runs once the scene is loaded but before the achievements screen opens, so the
            // screen is shown with the unlocks and the speed record already set.
            if (s.before) s.before();
            engine.Tick(1.f / 60);
            if (std::string(s.scene) == "main_menu") {
                ASSERT_TRUE(AchievementsScreen::Show());
            }
            for (int i = 0; i < s.frames; ++i) engine.Tick(1.f / 60);
            stage.Capture(outDir, s.file);
        }
        Achievements::Restart();
    }
}
