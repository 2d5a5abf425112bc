// Pictures of the bent road with its props and of the power-ups, for the project's
// documentation. Runs only when KORVANE_SCREENSHOT_DIR names a folder (it draws offscreen):
//   KORVANE_SCREENSHOT_DIR=docs/screenshots build/<dir>/tests/test_game
//   --gtest_filter='WorldScreenshots.*'
// KORVANE_SCREENSHOT_ONLY=<file name> takes only that picture.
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
#include "game/mobs/Mob.h"
#include "game/mobs/MobManager.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/player/SpecialItemInGameplay.h"
#include "game/profile/GameSettings.h"
#include "game/world/CurvatureManager.h"
#include "prefs/TempDir.h"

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
    const char* outDir = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (!outDir || !*outDir) GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR is not set";
    std::filesystem::create_directories(outDir);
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
        kv::test::TempDir dir;
        ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
        GameSettings::Restart();
        GameSettings::shield(3);
        GameSettings::phantomON() = 1;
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
            ASSERT_TRUE(engine.LoadSceneNow(s.level));
            for (int i = 0; i < 5; ++i) engine.Tick(1.f / 60);
            s.atStart(engine);
            for (int i = 0; i < s.framesBefore; ++i) engine.Tick(1.f / 60);
            s.setUp(engine);
            for (int i = 0; i < s.framesAfter; ++i) engine.Tick(1.f / 60);
            std::string path = (std::filesystem::path(outDir) / s.file).string();
            EXPECT_TRUE(kv::RenderSceneToPng(engine, path, w, h)) << path;
        }
        kv::Time::setTimeScale(1);
        kv::PrefsStore::Instance().CloseWithoutSaving();
    }
}
