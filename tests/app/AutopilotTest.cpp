// The autopilot in a real level, facing every window the run can show: each has a way on that
// it takes with the window's own buttons (back to the road, or out to the menu), and out of
// fuel with no cash it waits for the free tank and drives on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "game/GameRegistration.h"
#include "game/modes/ModesRegistration.h"
#include "game/modes/TimeManager.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileFixture.h"
#include "game/shop/FillGasButton.h"
#include "game/ui/GuiManager.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"
#include "game/world/WorldManager.h"

namespace {

constexpr float kStep = 1.f / 20;

struct WindowCase {
    const char* name;
    std::function<void()> profile;  // what the profile holds before the window opens
    std::function<void(GuiManager&)> open;
    float limit;            // real seconds the autopilot may take
    bool leavesForTheMenu;  // else it is back on the road
    float gasAfter = -1;    // when set, the tank holds at least this afterwards (a full one, 0.9)
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class AutopilotWindows : public ProfileTest, public ::testing::WithParamInterface<WindowCase> {
  protected:
    std::unique_ptr<kv::Engine> engine;

    void SetUp() override {
        ProfileTest::SetUp();
        FillGasButton::first_free_gas = false;
        GuiManager::debugMode = false;
        GuiManager::deviceMemoryMB = 4096;
        RegisterGameComponents();
        RegisterModesComponents();
        engine = std::make_unique<kv::Engine>();
        engine->AddModule(std::make_unique<kv::InputModule>());
        engine->AddModule(std::make_unique<kv::PhysicsModule>());
        InstallGameContent(*engine);
        InstallModesContent(*engine);
        kv::content::InstallSceneResolver(*engine);
        // The menu itself is not under test: leaving for it is the way on.
        engine->RegisterScene("main_menu", [](kv::Engine&, kv::Scene&) { return true; });
        kv::Random::InitState(4);
        WorldManager::SeedRand(4);
        ASSERT_TRUE(engine->LoadSceneNow("level_fast_road"));
        for (int f = 0; f < 30; ++f) engine->Tick(kStep);
    }
    void TearDown() override {
        engine.reset();
        FillGasButton::first_free_gas = false;
        GuiManager::deviceMemoryMB = -1;
        TimeManager::Pause::_lock = false;
        kv::Input::Reset();
        ProfileTest::TearDown();
    }
};

TEST_P(AutopilotWindows, TakesTheWayOnTheWindowShows) {
    const WindowCase& c = GetParam();
    GuiManager* gui = GuiManager::instance();
    ASSERT_NE(gui, nullptr);
    c.profile();
    c.open(*gui);
    // Some windows the game opens itself on the next frame (the empty tank).
    for (int f = 0; f < 20 && !gui->currentPanel; ++f) engine->Tick(kStep);
    ASSERT_TRUE(gui->currentPanel) << "the window did not open";
    const std::string window = gui->currentPanel->name;
    kv::Log::ResetCounters();

    Autopilot pilot(1, "endless:0");
    bool done = false;
    float t = 0;
    for (; t < c.limit && !done; t += kStep) {
        pilot.BeforeFrame(*engine, kStep);
        engine->Tick(kStep);
        if (engine->activeSceneName() != "level_fast_road")
            done = c.leavesForTheMenu;
        else if (!gui->currentPanel && kv::Time::timeScale() > 0)
            done = !c.leavesForTheMenu;
    }
    EXPECT_TRUE(done) << window << ": still in " << engine->activeSceneName() << " with "
                      << (gui && gui->currentPanel ? gui->currentPanel->name : std::string("no window"))
                      << " after " << t << " s";
    EXPECT_EQ(kv::Log::LastProblem().find("no way on"), std::string::npos) << kv::Log::LastProblem();
    if (c.gasAfter >= 0) {
        EXPECT_GE(GameSettings::gas(), c.gasAfter);
    }
}

void Broke() {
    GameSettings::Cash(0);
    GameSettings::health(0);
}

// The tank runs dry while driving, after the first free tank was had and a tank bought since
// (so the ten minutes to the next free one start now).
void RunDry() {
    kv::PrefsStore::Instance().SetInt("firstTimeGass", 0);
    kv::PrefsStore::Instance().SetInt("restartedTimerFroGas", 0);
    GameSettings::gas(0);
}
void Nothing(GuiManager&) {}

INSTANTIATE_TEST_SUITE_P(
    Windows, AutopilotWindows,
    ::testing::Values(
        WindowCase{"Pause", [] {}, [](GuiManager& g) { g.PauseMenu(); }, 5, false},
        WindowCase{"SaveMeWithAPack", [] { GameSettings::health(1); }, [](GuiManager& g) { g.EndGameMenu(); },
                   5, false},
        WindowCase{"SaveMeWithoutPacks", Broke, [](GuiManager& g) { g.EndGameMenu(); }, 15, true},
        WindowCase{"FirstTankIsFree", Broke, [](GuiManager& g) { g.GasOutFirstTime(); }, 5, false, 0.9f},
        WindowCase{"RefillPaidFor",
                   [] {
                       GameSettings::Cash(600);
                       RunDry();
                   },
                   Nothing, 5, false, 0.9f},
        // Nothing to pay with: the countdown to the free tank runs out, then the tank is filled.
        WindowCase{"RefillWaitedFor",
                   [] {
                       Broke();
                       RunDry();
                   },
                   Nothing, 620, false, 0.9f},
        WindowCase{"NotEnoughGoldOverTheRefill",
                   [] {
                       Broke();
                       RunDry();
                   },
                   [](GuiManager& g) {
                       // As the empty tank opens it, with the face the profile asks for.
                       _Menu_LeveL_EventDispatcher::UpdateFillGas();
                       g.GasOut(30);
                       g.OpenWindow(g.needMoreGold.get(), g.currentPanel.get());
                   },
                   60, false, 0.9f},
        WindowCase{"OutOfNitro", Broke, [](GuiManager& g) { g.NitroOut(); }, 5, false},
        WindowCase{"OutOfShields", Broke, [](GuiManager& g) { g.ShieldOut(); }, 5, false},
        // The stores are opened from another window and lead back to it.
        WindowCase{"HealthStoreOverSaveMe", Broke,
                   [](GuiManager& g) {
                       g.EndGameMenu();
                       g.OpenWindow(g.moreHealth.get(), g.currentPanel.get());
                   },
                   15, true},
        WindowCase{"GoldStoreOverPause", Broke,
                   [](GuiManager& g) {
                       g.PauseMenu();
                       g.OpenWindow(g.moreGold.get(), g.currentPanel.get());
                   },
                   5, false},
        WindowCase{"NoHealthPacks", Broke, [](GuiManager& g) { g.OpenWindow(g.healtPackUp.get(), nullptr); },
                   5, false},
        WindowCase{"VideoFailedOverPause", Broke,
                   [](GuiManager& g) {
                       g.PauseMenu();
                       g.FilureWindow();
                   },
                   5, false},
        WindowCase{"RateMe",
                   [] {
                       GameSettings::totalGames() = 10;
                       GameSettings::Number_of_sessions(3);
                   },
                   [](GuiManager& g) { g.ShowRateMe(); }, 5, true},
        WindowCase{"MissionComplete", [] {}, [](GuiManager& g) { g.SuccessfulLevelMenuAtCareer(); }, 5,
                   true}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
