// A level with the in-level interface (the scene part the level scenes include), a profile on a
// fresh store in a temp folder, and a stepped clock. Windows are opened and closed through the
// interface manager or by tapping their buttons on screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "game/GameRegistration.h"
#include "game/modes/TimeManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ResourcesManager.h"
#include "game/ui/GuiManager.h"
#include "prefs/TempDir.h"

class InterfaceTest : public ::testing::Test {
  protected:
    // Built before SetUp and destroyed after TearDown, so the folder outlasts the store opened in
    // it.
    kv::test::TempDir dir;
    std::unique_ptr<kv::Engine> engine;
    // Borrowed from the loaded scene; not to be used once the engine is reset or another scene is
    // loaded.
    GuiManager* gui = nullptr;

    // The store comes first, since the profile restarts on it. Modules, game content and both
    // scenes must be in place before LoadSceneNow builds the level.
    void SetUp() override {
        ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
        GameSettings::Restart();
        kv::Screen::SetSize(1280, 720);
        kv::Input::Reset();
        RegisterGameComponents();
        engine = std::make_unique<kv::Engine>();
        engine->AddModule(std::make_unique<kv::InputModule>());
        engine->AddModule(std::make_unique<kv::PhysicsModule>());
        engine->AddModule(std::make_unique<kv::RenderModule>());
        InstallGameContent(*engine);
        engine->RegisterScene("level", [](kv::Engine& e, kv::Scene&) {
            std::string err;
            // The scene holds the interface part alone, with no car. The parser's message is
            // reported here, as the false result would only say that loading failed.
            bool ok = kv::content::BuildSceneFromText(e, R"({"include": ["parts/hud"], "objects": []})",
                                                      "test level", err);
            if (!ok) ADD_FAILURE() << err;
            return ok;
        });
        // An empty scene that always loads, so tests that leave the level have somewhere to
        // arrive.
        engine->RegisterScene("main_menu", [](kv::Engine&, kv::Scene&) { return true; });
        ASSERT_TRUE(engine->LoadSceneNow("level"));
        Tick();
        gui = GuiManager::instance();
        ASSERT_NE(gui, nullptr);
        // Both are static and changed by some tests, so each test starts from the same values.
        GuiManager::debugMode = false;
        GuiManager::deviceMemoryMB = 4096;
    }

    void TearDown() override {
        // The engine goes first, while the input and the store its objects may use are still
        // there. The pause lock is static and would otherwise carry over into the next test.
        engine.reset();
        kv::Input::Reset();
        TimeManager::Pause::_lock = false;
        kv::PrefsStore::Instance().CloseWithoutSaving();
        ResourcesManager::ResetToDefaults();
    }

    void Tick(int frames = 1, float dt = 1.f / 60) {
        for (int i = 0; i < frames; ++i) engine->Tick(dt);
    }
    // Rounds to the nearest frame: 0.2 s at 1/60 gives 12 frames, where plain truncation could
    // give 11.
    void TickSeconds(float seconds, float dt = 1.f / 60) { Tick(int(seconds / dt + 0.5f), dt); }

    kv::SceneObject* Find(const std::string& path) { return engine->Find(path); }

    // The windows that are up now.
    int WindowsShown() const {
        int n = 0;
        // Empty entries are skipped, and a window counts by its own active flag, whatever its
        // parents' state.
        for (auto& w : gui->AllWindows)
            if (w && w->activeSelf()) ++n;
        return n;
    }
    kv::Camera* InterfaceCamera() {
        kv::SceneObject* o = Find("Interface/InterfaceCamera");
        return o ? o->GetComponent<kv::Camera>() : nullptr;
    }
    // Taps the object on screen, as a finger would.
    void Tap(kv::SceneObject* target) {
        // A failed assertion here leaves Tap alone; the calling test goes on.
        ASSERT_NE(target, nullptr);
        kv::Vec3 p = InterfaceCamera()->WorldToScreenPoint(target->transform().position());
        // The tap lands on the object's position as the interface camera sees it, so a window
        // lying over the object gets it instead. Two frames let it be handled.
        kv::Input::InjectTap({p.x, p.y});
        Tick(2);
    }
};
