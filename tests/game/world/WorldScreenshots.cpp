// Pictures of the bent road with its props and of the power-ups, for the project's
// documentation. Runs only when KORVANE_SCREENSHOT_DIR names a folder (it draws offscreen):
//   KORVANE_SCREENSHOT_DIR=docs/screenshots build/<dir>/tests/test_game
//   --gtest_filter='WorldScreenshots.*'
// KORVANE_SCREENSHOT_ONLY=<file name> takes only that picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "game/ScreenshotStage.h"
#include "game/mobs/Mob.h"
#include "game/mobs/MobManager.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/player/SpecialItemInGameplay.h"
#include "game/profile/GameSettings.h"
#include "game/world/CurvatureManager.h"

namespace {

void Bend(float x) {
    CurvatureManager* cm = CurvatureManager::instance();
    ASSERT_NE(cm, nullptr);
    cm->offset.x = cm->nextHorizontalCurve = x;
    cm->DisableDinamicCurvature = true;
    cm->WriteToShaders();
}

void Touch(kv::Engine& engine, SpecialItemInGameplayType type) {
    for (auto* b : engine.FindObjectsOfType<SpecialItemInGameplay>())
        if (b->type == type) b->OnTouch();
}

// An empty road, so the bend and the props show.
void NoTraffic(kv::Engine&) {
    if (MobManager* mm = MobManager::instance()) {
        mm->generationOn = false;
        mm->RemoveAllMobs();
    }
}

// Puts the car half into the side of the nearest truck ahead (waiting for one if need be).
void IntoATruck(kv::Engine& engine) {
    PlayerManager* pm = PlayerManager::instance();
    MobManager* mm = MobManager::instance();
    CarMovement* car = pm ? pm->carMovement() : nullptr;
    if (!car || !mm) return;
    auto ahead = [&] {
        for (ActiveMob* m : mm->_mobs)
            if (m && m->moverObject() && m->moverObject()->activeInHierarchy() &&
                m->position().z > car->transform().position().z + 10)
                return true;
        return false;
    };
    for (int i = 0; i < 1200 && !ahead(); ++i) engine.Tick(1.f / 60);
    const kv::Vec3 at = car->transform().position();
    ActiveMob* best = nullptr;
    for (bool sameWay : {true, false}) {
        for (ActiveMob* m : mm->_mobs)
            if (m && m->moverObject() && m->moverObject()->activeInHierarchy() &&
                m->position().z > at.z + 10 && (!sameWay || m->position().x > 0) &&
                (!best || m->position().z < best->position().z))
                best = m;
        if (best) break;
    }
    ASSERT_NE(best, nullptr) << "no truck ahead";
    const kv::Vec3 p = best->position();
    const float x = p.x + (p.x > 0 ? -0.9f : 0.9f);
    car->setTrack(CarMovement::XToTrack(x));
    if (auto* rb = car->body()) rb->setPosition({x, at.y, p.z});
}

struct Shot {
    const char* file;
    const char* level;
    void (*atStart)(kv::Engine&);
    int framesBefore;
    void (*setUp)(kv::Engine&);
    int framesAfter;
};

}  // namespace

TEST(WorldScreenshots, BentRoadsShieldAndPhantom) {
    const std::string outDir = kv::test::ScreenshotDir();
    if (outDir.empty()) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";
    const int w = 1280, h = 720;
    const Shot shots[] = {
        {"bent-road-fast.png", "level_fast_road", NoTraffic, 600, [](kv::Engine&) { Bend(24); }, 30},
        {"bent-road-night.png", "level_night", NoTraffic, 600, [](kv::Engine&) { Bend(-22); }, 30},
        {"shield.png", "level_road_66", NoTraffic, 500,
         [](kv::Engine& e) {
             Bend(12);
             Touch(e, SpecialItemInGameplayType::SHIELD);
         },
         90},
        {"phantom.png", "level_storm_drains",
         [](kv::Engine& e) { Touch(e, SpecialItemInGameplayType::PHANTOM); }, 700,
         [](kv::Engine& e) {
             Bend(-10);
             IntoATruck(e);
         },
         1},
    };
    const char* only = std::getenv("KORVANE_SCREENSHOT_ONLY");  // one file name, to redo one picture
    for (const Shot& s : shots) {
        if (only && *only && std::string(only) != s.file) continue;
        SCOPED_TRACE(s.file);
        kv::test::ScreenshotStage stage;
        GameSettings::shield(3);
        GameSettings::phantomON() = 1;
        ASSERT_TRUE(stage.Start(w, h));
        kv::Engine& engine = stage.engine();
        ASSERT_TRUE(engine.LoadSceneNow(s.level));
        for (int i = 0; i < 5; ++i) engine.Tick(1.f / 60);
        s.atStart(engine);
        for (int i = 0; i < s.framesBefore; ++i) engine.Tick(1.f / 60);
        s.setUp(engine);
        for (int i = 0; i < s.framesAfter; ++i) engine.Tick(1.f / 60);
        stage.Capture(outDir, s.file);
    }
}
