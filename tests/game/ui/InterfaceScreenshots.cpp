// Pictures of the interface over a real level, for the project's documentation. Runs only when
// KORVANE_SCREENSHOT_DIR names a folder (it draws offscreen, with no display):
//   KORVANE_SCREENSHOT_DIR=docs/screenshots build/<dir>/tests/test_game
//   --gtest_filter='InterfaceScreenshots.*'
// KORVANE_SCREENSHOT_LEVEL picks the level scene (default level_fast_road).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "game/ScreenshotStage.h"
#include "game/modes/TimeManager.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/GuiManager.h"

namespace {

struct Shot {
    const char* file;
    int width, height;
    int framesBefore;  // frames driven before the window opens
    void (*open)(GuiManager&);
};

}  // namespace

TEST(InterfaceScreenshots, HudPauseAndSaveMe) {
    const std::string outDir = kv::test::ScreenshotDir();
    if (outDir.empty()) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";
    const char* lv = std::getenv("KORVANE_SCREENSHOT_LEVEL");
    std::string level = lv && *lv ? lv : "level_fast_road";

    const Shot shots[] = {
        {"hud-at-speed.png", 1280, 720, 900, nullptr},
        {"pause.png", 1280, 720, 300, [](GuiManager&) { TimeManager::Pause::Switch(); }},
        {"save-me.png", 1280, 720, 300, [](GuiManager&) { PlayerManager::instance()->setDamage(1); }},
        {"hud-portrait.png", 720, 1280, 600, nullptr},
        {"save-me-portrait.png", 720, 1280, 300,
         [](GuiManager&) { PlayerManager::instance()->setDamage(1); }},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        kv::test::ScreenshotStage stage;
        ASSERT_TRUE(stage.Start(s.width, s.height));
        kv::Engine& engine = stage.engine();
        ASSERT_TRUE(engine.LoadSceneNow(level));
        for (int i = 0; i < s.framesBefore; ++i) engine.Tick(1.f / 60);
        if (s.open) {
            GuiManager* g = GuiManager::instance();
            ASSERT_NE(g, nullptr);
            s.open(*g);
        }
        for (int i = 0; i < 40; ++i) engine.Tick(1.f / 60);
        stage.Capture(outDir, s.file);
    }
}

// The road's looks: every level at speed, a nitro burst and a burning wreck, each with the same
// seed. Same switch as above (KORVANE_SCREENSHOT_DIR).
TEST(InterfaceScreenshots, LevelsNitroAndWreck) {
    const std::string outDir = kv::test::ScreenshotDir();
    if (outDir.empty()) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";
    struct Look {
        const char* file;
        const char* scene;
        int width, height;
        int framesBefore;
        void (*act)();
        int framesAfter;
    };
    auto nitro = [] {
        PlayerManager* pm = PlayerManager::instance();
        if (Parametrs* p = pm->parametrs()) p->TurnOffWidmo();
        pm->Nitro.addNitro(50);
        if (CarMovement* cm = pm->carMovement()) cm->StartTurbo();
    };
    auto wreck = [] {
        PlayerManager* pm = PlayerManager::instance();
        if (Parametrs* p = pm->parametrs()) p->TurnOffWidmo();
        pm->setDamage(1);
    };
    const Look looks[] = {
        {"level-fast-road-day.png", "level_fast_road", 1280, 720, 700, [] {}, 0},
        {"level-night.png", "level_night", 1280, 720, 700, [] {}, 0},
        {"level-storm-drains.png", "level_storm_drains", 1280, 720, 700, [] {}, 0},
        {"level-road-66-sunset.png", "level_road_66", 1280, 720, 700, [] {}, 0},
        {"nitro-burst.png", "level_fast_road", 1280, 720, 600, nitro, 25},
        {"nitro-burst-night.png", "level_night", 1280, 720, 600, nitro, 25},
        {"wreck.png", "level_fast_road", 1280, 720, 600, wreck, 20},
        {"hud-portrait-1080x2340.png", "level_fast_road", 1080, 2340, 600, [] {}, 0},
    };
    for (const Look& s : looks) {
        SCOPED_TRACE(s.file);
        kv::test::ScreenshotStage stage;
        GameSettings::gas(1.f);
        ASSERT_TRUE(stage.Start(s.width, s.height));
        kv::Engine& engine = stage.engine();
        ASSERT_TRUE(engine.LoadSceneNow(s.scene));
        for (int i = 0; i < s.framesBefore; ++i) {
            engine.Tick(1.f / 60);
            stage.render().Finish();
            // The car drives through the traffic as a ghost until the picture's moment, so it
            // is still going at speed then.
            if (PlayerManager* pm = PlayerManager::instance(); pm && !pm->killed()) {
                pm->_damage = 0;
                if (Parametrs* p = pm->parametrs(); p && !p->widmo) p->TurnOnWidmo();
            }
        }
        // Every picture but the wreck is of a car in one piece and in colour.
        if (PlayerManager* pm = PlayerManager::instance())
            if (Parametrs* p = pm->parametrs(); p && p->widmo) p->TurnOffWidmo();
        s.act();
        for (int i = 0; i < s.framesAfter; ++i) engine.Tick(1.f / 60);
        // The wreck's picture is of the road: the save-me window that opens over it is shown
        // in save-me.png.
        if (GuiManager* g = GuiManager::instance(); g && g->saveMe) g->saveMe->SetActive(false);
        engine.Tick(1.f / 60);
        stage.Capture(outDir, s.file);
    }
}
