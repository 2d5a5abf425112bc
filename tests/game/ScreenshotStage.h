// The stage one documentation picture is taken on: a profile on a fresh store in a temp folder,
// the game's components, and an engine with input, physics and drawing, the game's content and
// kv::Random seeded with 7. Leaving it puts the time scale back and closes the profile unsaved.
// The road's own generator (WorldManager::rand) is left to its clock seed and the menu's twinkles
// run on real time, so level and menu pictures vary a little from run to run.
//
// The picture tests run only when KORVANE_SCREENSHOT_DIR names a folder: ScreenshotDir() is empty
// otherwise and the test skips.
#pragma once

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
#include "engine/platform/Window.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screenshot.h"
#include "game/GameRegistration.h"
#include "game/profile/GameSettings.h"
#include "prefs/TempDir.h"

namespace kv::test {

// The folder KORVANE_SCREENSHOT_DIR names, made if it is missing; empty when the variable is unset.
inline std::string ScreenshotDir() {
    const char* dir = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (!dir || !*dir) return {};
    std::filesystem::create_directories(dir);
    return dir;
}

class ScreenshotStage {
  public:
    // Opens the profile and restarts the settings: set the profile up, then Start.
    ScreenshotStage() {
        profileOpen_ = PrefsStore::Instance().Open(dir_.path());
        if (!profileOpen_) ADD_FAILURE() << "the profile did not open in " << dir_.path();
        GameSettings::Restart();
    }
    ~ScreenshotStage() {
        engine_.reset();
        Time::setTimeScale(1);
        PrefsStore::Instance().CloseWithoutSaving();
    }
    ScreenshotStage(const ScreenshotStage&) = delete;
    ScreenshotStage& operator=(const ScreenshotStage&) = delete;

    // Saves the profile set up so far and loads it again from disk, as the next launch would.
    bool Reopen() {
        GameSettings::Save();
        bool ok = PrefsStore::Instance().Save();
        PrefsStore::Instance().CloseWithoutSaving();
        ok = PrefsStore::Instance().Open(dir_.path()) && ok;
        GameSettings::Restart();
        profileOpen_ = ok;
        if (!ok) ADD_FAILURE() << "the profile did not save and open again in " << dir_.path();
        return ok;
    }

    // Draws offscreen at width x height. False (the test failed) when the profile or the context
    // did not open.
    bool Start(int width, int height) {
        if (!profileOpen_) return false;
        Prepare(width, height);
        auto ctx = std::make_unique<HeadlessContext>();
        const bool created = ctx->Create(width, height);
        surface_ = std::move(ctx);
        if (!created) {
            ADD_FAILURE() << "no offscreen context of " << width << "x" << height;
            return false;
        }
        Build(true);
        return true;
    }
    // Draws into a window of width x height (under a virtual display when there is no real one),
    // which sizes the screen itself.
    bool StartInWindow(int width, int height) {
        if (!profileOpen_) return false;
        Prepare(width, height);
        auto window = std::make_unique<Window>();
        WindowSettings ws;
        ws.width = width;
        ws.height = height;
        ws.vsync = false;
        const bool opened = window->Open(ws);
        surface_ = std::move(window);
        if (!opened) {
            ADD_FAILURE() << "no window of " << width << "x" << height;
            return false;
        }
        Build(false);
        return true;
    }

    Engine& engine() { return *engine_; }
    RenderModule& render() { return *render_; }

    // Draws the scene as it stands into `file` in `outDir`.
    void Capture(const std::string& outDir, const std::string& file) {
        const std::string path = (std::filesystem::path(outDir) / file).string();
        EXPECT_TRUE(RenderSceneToPng(*engine_, path, width_, height_)) << path;
    }

  private:
    void Prepare(int width, int height) {
        width_ = width;
        height_ = height;
        Input::Reset();
        RegisterGameComponents();
    }
    void Build(bool sizeTheScreen) {
        engine_ = std::make_unique<Engine>();
        engine_->AddModule(std::make_unique<InputModule>());
        engine_->AddModule(std::make_unique<PhysicsModule>());
        render_ = engine_->AddModule(std::make_unique<RenderModule>(surface_.get()));
        if (sizeTheScreen) Screen::SetSize(width_, height_);
        InstallGameContent(*engine_);
        content::InstallSceneResolver(*engine_);
        Random::InitState(7);
    }

    TempDir dir_;
    bool profileOpen_ = false;
    int width_ = 0, height_ = 0;
    std::unique_ptr<GpuContext> surface_;
    std::unique_ptr<Engine> engine_;
    RenderModule* render_ = nullptr;
};

}  // namespace kv::test
