// The rewarded videos of a run's windows, tapped as a player would: a whole video grants its
// reward and drives on, a skipped or missing one shows the failure line and grants nothing.
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderModule.h"
#include "game/GameRegistration.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/services/AdsScript.h"
#include "game/services/CallBacks.h"
#include "game/services/ScriptedAdsProvider.h"
#include "game/services/WatchVideo.h"
#include "game/shop/EarnListenerChangeStatus.h"
#include "game/ui/GuiManager.h"
#include "prefs/TempDir.h"

namespace {

TEST(InRunVideo, AWholeVideoGrantsAndDrivesOnASkippedOneShowsTheFailureLine) {
    kv::test::TempDir dir;
    ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
    GameSettings::Restart();
    kv::Input::Reset();
    AdsScript::Reset();
    CallBacks::Reset();
    ScriptedAdsProvider ads;
    AdsScript::SetProvider(&ads);
    RegisterGameComponents();
    {
        kv::Engine engine;
        engine.AddModule(std::make_unique<kv::InputModule>());
        engine.AddModule(std::make_unique<kv::PhysicsModule>());
        engine.AddModule(std::make_unique<kv::RenderModule>());
        kv::Screen::SetSize(1280, 720);
        InstallGameContent(engine);
        kv::content::InstallSceneResolver(engine);
        kv::Random::InitState(11);
        ASSERT_TRUE(engine.LoadSceneNow("level_fast_road"));
        for (int i = 0; i < 30; ++i) engine.Tick(1.f / 60);
        GuiManager* gui = GuiManager::instance();
        PlayerManager* pm = PlayerManager::instance();
        ASSERT_NE(gui, nullptr);
        ASSERT_NE(pm, nullptr);
        auto watch = [](kv::SceneObject* window) {
            WatchVideo* w = window->GetComponentInChildren<WatchVideo>(true);
            EXPECT_NE(w, nullptr) << window->name;
            return w;
        };
        auto failureShown = [](kv::SceneObject* window) {
            auto* p = window->GetComponentInChildren<EarnListenerChangeStatus>(true);
            return p && p->failure && p->failure->activeSelf();
        };

        // Out of nitro: a skipped video keeps the window with its failure line.
        pm->Nitro.clearNitro();
        gui->NitroOut();
        ads.Script(ScriptedAdsProvider::Video::Skipped);
        watch(gui->nitro.get())->OnTouch();
        EXPECT_TRUE(gui->nitro->activeSelf());
        EXPECT_TRUE(failureShown(gui->nitro.get()));
        EXPECT_FLOAT_EQ(pm->Nitro.getNitro(), 0);
        // Shown again later, the window offers the video again; a whole one fills the store and
        // drives on.
        gui->ContinueGameplay();
        gui->NitroOut();
        EXPECT_FALSE(failureShown(gui->nitro.get()));
        ads.Script(ScriptedAdsProvider::Video::Completed);
        watch(gui->nitro.get())->OnTouch();
        EXPECT_FLOAT_EQ(pm->Nitro.getNitro(), float(pm->Nitro.boostCapacity));
        EXPECT_FALSE(gui->nitro->activeSelf());
        EXPECT_EQ(kv::Time::timeScale(), 1.f);

        GameSettings::shield(0);
        gui->ShieldOut();
        ads.Script(ScriptedAdsProvider::Video::Completed);
        watch(gui->shield.get())->OnTouch();
        EXPECT_EQ(GameSettings::shield(), 1);
        EXPECT_FALSE(gui->shield->activeSelf());

        // No video ready at all: the failure line, nothing granted.
        GameSettings::health(0);
        gui->OpenWindow(gui->healtPackUp.get(), nullptr);
        watch(gui->healtPackUp.get())->OnTouch();
        EXPECT_TRUE(failureShown(gui->healtPackUp.get()));
        EXPECT_EQ(GameSettings::health(), 0);
    }
    AdsScript::Reset();
    CallBacks::Reset();
    kv::Time::setTimeScale(1);
    kv::PrefsStore::Instance().CloseWithoutSaving();
}

}  // namespace
