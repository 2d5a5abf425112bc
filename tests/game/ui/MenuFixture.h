// The real main menu scene (content/scenes/main_menu.json) on a fresh profile in a temp folder,
// with a stepped clock; the loading scene is a stand-in, so starting a level only changes the
// active scene's name. Buttons are pressed by tapping them on screen or with the keyboard.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextMesh.h"
#include "game/GameRegistration.h"
#include "game/analytics/AnalyticsClient.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/camera/MainMenuCameraManager.h"
#include "game/modes/LevelsManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/MainMenuControler.h"
#include "game/ui/Notification.h"
#include "prefs/TempDir.h"

// The text an object shows, or "<no text>" when it has none.
inline std::string TextOf(kv::SceneObject* o) {
    auto* t = o ? o->GetComponent<kv::TextMesh>() : nullptr;
    return t ? t->text() : std::string("<no text>");
}

// Keeps the names of the events the game sends.
struct RecordingAnalytics : IAnalyticsClient {
    std::vector<std::string>* events = nullptr;
    bool isInitialised() const override { return true; }
    void sendEvent(const std::string& name, const AnalyticsPayload*) override { events->push_back(name); }
    void userUpdate(const AnalyticsPayload&) override {}
    void currencyGiven(const std::string&, int) override {}
};

class MenuTest : public ::testing::Test {
  protected:
    RecordingAnalytics recorder;
    kv::test::TempDir dir;
    std::unique_ptr<kv::Engine> engine;
    std::vector<std::string> events;  // events sent, in order

    void SetUp() override { Open(); }

    // `before` runs on the fresh profile before the menu loads (a returning player, a record...).
    void Open(const std::function<void()>& before = {}) {
        ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
        GameSettings::Restart();
        LevelsManager::RegisterLevels();
        LevelsManager::last_level() = nullptr;
        LevelsManager::CurrentMode() = LevelMode::Endless();
        kv::Screen::SetSize(1280, 720);
        kv::Input::Reset();
        kv::Random::InitState(3);
        MainMenuControler::random = [] { return kv::Random::value(); };
        recorder.events = &events;
        AnalyticsRuntime::SetClient(&recorder);
        SWRVE_EventsManager::Inicialized = true;
        if (before) before();
        RegisterGameComponents();
        engine = std::make_unique<kv::Engine>();
        engine->AddModule(std::make_unique<kv::InputModule>());
        engine->AddModule(std::make_unique<kv::PhysicsModule>());
        engine->AddModule(std::make_unique<kv::RenderModule>());
        InstallGameContent(*engine);
        kv::content::InstallSceneResolver(*engine);
        engine->RegisterScene("loadingScene", [](kv::Engine&, kv::Scene&) { return true; });
        ASSERT_TRUE(engine->LoadSceneNow("main_menu"));
        Tick(2);
    }

    void TearDown() override { Close(); }

    void Close() {
        engine.reset();
        AnalyticsRuntime::SetClient(nullptr);
        SWRVE_EventsManager::Reset();
        MainMenuControler::pendingCashReward = MainMenuControler::pendingHealthReward = 0;
        kv::Input::Reset();
        LevelsManager::CurrentMode() = LevelMode::Endless();
        LevelsManager::last_level() = nullptr;
        kv::Time::setTimeScale(1);
        kv::PrefsStore::Instance().Close();  // kept for the next Open of the same folder
    }

    void Tick(int frames = 1, float dt = 1.f / 60) {
        for (int i = 0; i < frames; ++i) engine->Tick(dt);
    }
    void TickSeconds(float s) { Tick(int(s * 60 + 0.5f)); }

    MainMenuControler* menu() { return MainMenuControler::instance(); }
    MainMenuCameraManager* rig() { return MainMenuCameraManager::instance(); }
    int station() { return rig()->current_MenuCamera_id; }

    kv::SceneObject* Find(const std::string& path) { return engine->Find(path); }
    // An object of a station card: "Station3/Content/Play".
    // (also when hidden: the path is followed below the always-shown card list).
    kv::SceneObject* Card(const std::string& path) {
        kv::SceneObject* cards = Find("MainMenu/Interface/Cards");
        kv::Transform* t = cards ? cards->transform().Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->gameObject() : nullptr;
    }

    kv::Camera* InterfaceCamera() {
        kv::SceneObject* o = Find("MainMenu/Interface/InterfaceCamera");
        return o ? o->GetComponent<kv::Camera>() : nullptr;
    }
    // Taps the object on screen, as a finger would.
    void Tap(kv::SceneObject* target) {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->activeInHierarchy()) << target->name << " is not on screen";
        kv::Vec3 p = InterfaceCamera()->WorldToScreenPoint(target->transform().position());
        kv::Input::InjectTap({p.x, p.y});
        Tick(2);
    }
    void Key(kv::KeyCode k) {
        kv::Input::InjectKey(k, true);
        Tick();
        kv::Input::InjectKey(k, false);
        Tick();
    }
    // Presses NEXT until the notification sequence is over.
    void SkipNotifications() {
        for (int i = 0; i < 12; ++i) {
            Notification* n = Notification::instance();
            if (!n || !n->IsInProgress) return;
            kv::SceneObject* shown = n->Shown();
            ASSERT_NE(shown, nullptr);
            Tap(&shown->transform().Find("Next")->gameObject());
        }
        FAIL() << "the notifications never ended";
    }
    // An interface event of the menu, by the name the menu gives it.
    bool Sent(const std::string& name) const {
        return std::find(events.begin(), events.end(), "ui.main_menu." + name) != events.end();
    }
};
