// Pictures of every main-menu station and of a notification screen, wide and upright, for the
// project's documentation. Runs only when KORVANE_SCREENSHOT_DIR names a folder, in a window (under
// a virtual display when there is no real one):
//   KORVANE_SCREENSHOT_DIR=docs/screenshots xvfb-run -a -s '-screen 0 1280x1280x24'
//       build/default/tests/test_game --gtest_filter='MenuScreenshots.*'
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
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screenshot.h"
#include "game/GameRegistration.h"
#include "game/modes/LevelsManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/MainMenuControler.h"
#include "game/ui/MenuStations.h"
#include "game/ui/Notification.h"
#include "prefs/TempDir.h"

TEST(MenuScreenshots, EveryStationWideAndUpright) {
    const char* outDir = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (!outDir || !*outDir) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    std::filesystem::create_directories(outDir);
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
        kv::test::TempDir dir;
        ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
        GameSettings::Restart();
        LevelsManager::RegisterLevels();
        kv::Input::Reset();
        RegisterGameComponents();
        kv::Window window;
        kv::WindowSettings ws;
        ws.width = w;
        ws.height = h;
        ws.vsync = false;
        ASSERT_TRUE(window.Open(ws));
        {
            kv::Engine engine;
            engine.AddModule(std::make_unique<kv::InputModule>());
            engine.AddModule(std::make_unique<kv::PhysicsModule>());
            engine.AddModule(std::make_unique<kv::RenderModule>(&window));
            InstallGameContent(engine);
            kv::content::InstallSceneResolver(engine);
            kv::Random::InitState(7);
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
                std::string path = (std::filesystem::path(outDir) / ("menu-" + file)).string();
                EXPECT_TRUE(kv::RenderSceneToPng(engine, path, w, h)) << path;
            }
        }
        kv::PrefsStore::Instance().CloseWithoutSaving();
    }
}
