// Pictures of the garage (two cars in two paints with their parts) and of the plate grid, for
// the project's documentation. Runs only when KORVANE_SCREENSHOT_DIR names a folder:
//   KORVANE_SCREENSHOT_DIR=docs/screenshots build/<dir>/tests/test_game --gtest_filter='GarageScreenshots.*'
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
#include "game/garage/Buy.h"
#include "game/garage/GarageStation.h"
#include "game/garage/MainMenu_CarControler.h"
#include "game/pickups/LicensePlatesManager.h"
#include "game/profile/GameSettings.h"
#include "prefs/TempDir.h"

namespace {

using GS = GameSettings;

struct Shot {
    const char* file;
    std::function<void()> profile;  // before the menu loads
    bool plates;
};

TEST(GarageScreenshots, TwoCarsAndThePlateGrid) {
    const char* outDir = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (!outDir || !*outDir) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";
    std::filesystem::create_directories(outDir);
    const int w = 1280, h = 720;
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
        kv::test::TempDir dir;
        ASSERT_TRUE(s().Open(dir.path()));
        GS::Restart();
        shot.profile();
        GS::Save();
        ASSERT_TRUE(s().Save());
        s().CloseWithoutSaving();
        ASSERT_TRUE(s().Open(dir.path()));
        GS::Restart();
        kv::Input::Reset();
        RegisterGameComponents();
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
            ASSERT_TRUE(engine.LoadSceneNow("main_menu"));
            engine.Tick(1.f / 60);
            GarageStation* g = engine.FindObjectOfType<GarageStation>();
            ASSERT_NE(g, nullptr);
            g->open = true;
            g->showPlates = shot.plates;
            g->Refresh();
            for (int i = 0; i < 200; ++i) engine.Tick(1.f / 60);
            std::string path = (std::filesystem::path(outDir) / shot.file).string();
            EXPECT_TRUE(kv::RenderSceneToPng(engine, path, w, h)) << path;
        }
        kv::Time::setTimeScale(1);
        s().CloseWithoutSaving();
    }
}

}  // namespace
