// Pictures of the splash, a tutorial step and the achievements screen, for the project's
// documentation. Runs only when KORVANE_SCREENSHOT_DIR names a folder (it draws offscreen):
//   KORVANE_SCREENSHOT_DIR=docs/screenshots build/<dir>/tests/test_game
//   --gtest_filter='SceneFlowScreenshots.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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
#include "game/modes/Achievements.h"
#include "game/modes/AchievementsScreen.h"
#include "game/profile/GameSettings.h"
#include "prefs/TempDir.h"

TEST(SceneFlowScreenshots, SplashTutorialAndAchievements) {
    const char* outDir = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (!outDir || !*outDir) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";
    std::filesystem::create_directories(outDir);

    struct Shot {
        const char* file;
        const char* scene;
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
        kv::test::TempDir dir;
        ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
        GameSettings::Restart();
        Achievements::Restart();
        kv::Input::Reset();
        RegisterGameComponents();
        kv::HeadlessContext ctx;
        ASSERT_TRUE(ctx.Create(s.width, s.height));
        {
            kv::Engine engine;
            engine.AddModule(std::make_unique<kv::InputModule>());
            engine.AddModule(std::make_unique<kv::PhysicsModule>());
            engine.AddModule(std::make_unique<kv::RenderModule>(&ctx));
            kv::Screen::SetSize(s.width, s.height);
            InstallGameContent(engine);
            kv::content::InstallSceneResolver(engine);
            kv::Random::InitState(7);
            ASSERT_TRUE(engine.LoadSceneNow(s.scene));
            if (s.before) s.before();
            engine.Tick(1.f / 60);
            if (std::string(s.scene) == "main_menu") {
                ASSERT_TRUE(AchievementsScreen::Show());
            }
            for (int i = 0; i < s.frames; ++i) engine.Tick(1.f / 60);
            std::string path = (std::filesystem::path(outDir) / s.file).string();
            EXPECT_TRUE(kv::RenderSceneToPng(engine, path, s.width, s.height)) << path;
        }
        kv::Time::setTimeScale(1);
        kv::PrefsStore::Instance().CloseWithoutSaving();
        Achievements::Restart();
    }
}
