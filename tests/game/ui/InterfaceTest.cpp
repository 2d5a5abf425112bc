/*
 * Drives the in-level interface on the fixture's car-less level and checks what a player would
 * notice: which window is up, whether time stands still and whether the HUD is back. Tests open
 * windows through the manager, by taps or by key, step some frames, act through a button and read
 * the state again. Where a run has to be saved or a wreck reported, a PlayerManager on an inactive
 * object stands in for the car. Scene changes asked for by LoadScene or an exit button take effect
 * in the next tick, so those tests step once before looking.
 */
#include <functional>
#include <string>
#include <vector>

#include "game/modes/TimeCount.h"
#include "game/player/MirvakInputManager.h"
#include "game/player/PlayerManager.h"
#include "game/shop/FillTankMenu.h"
#include "game/shop/RepairByHealthPacks.h"
#include "game/ui/BackButton.h"
#include "game/ui/GameplayFlowButton.h"
#include "game/ui/HudManager.h"
#include "game/ui/InterfaceFixture.h"
#include "game/ui/MenuListener_InLevelText.h"
#include "game/ui/Menu_Event_Listener.h"
#include "game/ui/ScreenAnchor.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

namespace {

// The first button of a class inside a window.
template <class B>
B* ButtonIn(kv::SceneObject* window, std::function<bool(B*)> pick = nullptr) {
    // Inactive buttons are included, so a window can be searched while it is closed. Without a
    // pick the first button found is returned; null means that none fits.
    for (B* b : window->GetComponentsInChildren<B>(true))
        if (!pick || pick(b)) return b;
    return nullptr;
}

// The name appears in the failure trace, which tells the combinations of the test below apart.
struct Opener {
    const char* name;
    std::function<kv::SceneObject*(GuiManager&)> open;  // returns the window expected on screen
};

// Gets the open window as well, for the ways that look for a button inside it; the others ignore
// it.
struct WayBack {
    const char* name;
    std::function<void(GuiManager&, kv::SceneObject* window)> back;
};

}  // namespace

// Crosses 15 openers with 5 ways back, 75 rounds on one level. Nothing is rebuilt between rounds,
// so a way back that leaves something behind also shows up in the rounds after it.
TEST_F(InterfaceTest, EveryWindowFreezesTheRunAndEveryWayBackResumesIt) {
    GuiManager::debugMode = true;  // the rate window is offered whatever the profile's counts
    const std::vector<Opener> openers = {
        {"pause",
         [](GuiManager& g) {
             g.PauseMenu();
             return g.pauseMenu.get();
         }},
        {"save me",
         [](GuiManager& g) {
             g.EndGameMenu();
             return g.saveMe.get();
         }},
        {"save me (career)",
         [](GuiManager& g) {
             g.EndGameMenuAtCareer();
             return g.saveMe.get();
         }},
        {"career success",
         [](GuiManager& g) {
             g.SuccessfulLevelMenuAtCareer();
             return g.FirstTimeGameOver.get();
         }},
        {"first time out of gas",
         [](GuiManager& g) {
             g.GasOutFirstTime();
             return g.firstTimeGas.get();
         }},
        {"out of gas",
         [](GuiManager& g) {
             g.GasOut(30);
             // GasFill is held as its menu component, so the window is the object that carries it.
             return &g.GasFill->gameObject();
         }},
        {"out of nitro",
         [](GuiManager& g) {
             g.NitroOut();
             return g.nitro.get();
         }},
        {"out of shields",
         [](GuiManager& g) {
             g.ShieldOut();
             return g.shield.get();
         }},
        {"rate me",
         [](GuiManager& g) {
             g.ShowRateMe();
             return g.rateMe.get();
         }},
        {"gold store",
         [](GuiManager& g) {
             g.OpenWindow(g.moreGold.get(), nullptr);
             return g.moreGold.get();
         }},
        {"health store",
         [](GuiManager& g) {
             g.OpenWindow(g.moreHealth.get(), nullptr);
             return g.moreHealth.get();
         }},
        {"need more gold",
         [](GuiManager& g) {
             g.OpenWindow(g.needMoreGold.get(), nullptr);
             return g.needMoreGold.get();
         }},
        {"no health packs",
         [](GuiManager& g) {
             g.OpenWindow(g.healtPackUp.get(), nullptr);
             return g.healtPackUp.get();
         }},
        {"health earned",
         [](GuiManager& g) {
             g.OpenWindow(g.onHealthEarnedWindow.get(), nullptr);
             return g.onHealthEarnedWindow.get();
         }},
        {"video failure",
         [](GuiManager& g) {
             g.FilureWindow();
             return g.earnVideoFailure.get();
         }},
    };
    // Three ways go through the manager or the pause state and two through buttons. Each must give
    // the same result for each window, not just for the one it was made for.
    const std::vector<WayBack> ways = {
        {"continue", [](GuiManager& g, kv::SceneObject*) { g.ContinueGameplay(); }},
        {"back to no menu", [](GuiManager& g, kv::SceneObject*) { g.Back(nullptr); }},
        {"pause turned off", [](GuiManager&, kv::SceneObject*) { TimeManager::Pause::TurnOff(); }},
        {"continue button",
         [](GuiManager&, kv::SceneObject* w) {
             // A window's own continue, or the flow button any window may carry.
             if (auto* b = ButtonIn<GameplayFlowButton>(w, [](GameplayFlowButton* f) {
                     // The type matters, since the same class also serves as the exit button.
                     return f->type == GameplayFlowButtonType::ContinueGameplay;
                 })) {
                 b->OnTouch();
                 return;
             }
             // A window without its own continue button is closed by a loose one made here. That
             // works because the button acts through the manager and needs no place inside the
             // window. Its type has to be set before the touch.
             kv::SceneObject* tmp = w->engine().CreateObject("ContinueButton");
             auto* f = tmp->AddComponent<GameplayFlowButton>();
             f->type = GameplayFlowButtonType::ContinueGameplay;
             f->OnTouch();
         }},
        {"back-to-game button",
         [](GuiManager&, kv::SceneObject* w) {
             kv::SceneObject* tmp = w->engine().CreateObject("BackToGame");
             auto* b = tmp->AddComponent<BackButton>();
             // This flag sends the button to the game instead of to an earlier window.
             b->backToGame = true;
             b->OnTouch();
         }},
    };
    // A window added to the manager without an opener in the list above fails here: 15 openers for
    // 14 windows.
    ASSERT_EQ(gui->AllWindows.size(), openers.size() - 1);  // the two save-me openers share a window
    for (const Opener& o : openers) {
        for (const WayBack& w : ways) {
            SCOPED_TRACE(std::string(o.name) + " / " + w.name);
            kv::SceneObject* window = o.open(*gui);
            ASSERT_NE(window, nullptr);
            Tick();
            EXPECT_EQ(kv::Time::timeScale(), 0.f);
            EXPECT_TRUE(window->activeSelf());
            // Exactly one window, so opening must also have closed whatever was up before.
            EXPECT_EQ(WindowsShown(), 1);
            EXPECT_FALSE(gui->hudShown());
            // This object is the HUD's counterpart: it is up while the HUD is hidden and goes when
            // the HUD returns.
            EXPECT_TRUE(gui->OnHideHudObject->activeSelf());
            EXPECT_EQ(gui->currentPanel.get(), window);

            w.back(*gui, window);
            Tick();
            EXPECT_EQ(kv::Time::timeScale(), 1.f);
            EXPECT_EQ(WindowsShown(), 0);
            EXPECT_TRUE(gui->hudShown());
            EXPECT_FALSE(gui->OnHideHudObject->activeSelf());
            // Cleared and not merely hidden, so the manager does not take a closed window for the
            // current one.
            EXPECT_EQ(gui->currentPanel.get(), nullptr);
        }
    }
}

TEST_F(InterfaceTest, TappingPauseFreezesOnceAndTappingContinueResumes) {
    kv::SceneObject* pause = Find("Interface/HUD/PauseButton");
    Tap(pause);
    Tap(pause);  // the second tap lands on the pause menu's backdrop, not on a button
    // Pausing first slows time and holds a lock; 0.2 s, or 12 frames, is enough for that phase to
    // end and the full freeze to set in.
    TickSeconds(0.2f);
    EXPECT_EQ(kv::Time::timeScale(), 0.f);
    EXPECT_TRUE(gui->pauseMenu->activeSelf());
    // A lock left on would make the game ignore the next attempt to turn the pause off.
    EXPECT_FALSE(TimeManager::Pause::_lock);

    auto* cont = ButtonIn<GameplayFlowButton>(gui->pauseMenu.get(), [](GameplayFlowButton* f) {
        return f->type == GameplayFlowButtonType::ContinueGameplay;
    });
    ASSERT_NE(cont, nullptr);
    // Tapped on screen, so the button must also be visible to the camera and reachable under the
    // finger.
    Tap(&cont->gameObject());
    EXPECT_EQ(kv::Time::timeScale(), 1.f);
    EXPECT_TRUE(gui->hudShown());
    EXPECT_EQ(WindowsShown(), 0);
}

TEST_F(InterfaceTest, PauseIsRefusedWhileEnteringAndWhileTheCarIsWrecked) {
    // The menu opens at once, but time only slows to 0.1 and the lock stays on until the pause
    // routine ends.
    TimeManager::Pause::Switch();
    EXPECT_TRUE(TimeManager::Pause::_lock);
    EXPECT_EQ(kv::Time::timeScale(), 0.1f);
    TimeManager::Pause::TurnOff();  // ignored during the lock
    EXPECT_TRUE(gui->pauseMenu->activeSelf());
    // Once the routine is over time stops fully, and from then on continuing works.
    TickSeconds(0.2f);
    EXPECT_EQ(kv::Time::timeScale(), 0.f);
    gui->ContinueGameplay();

    // Continued before the pause routine ends: the run must not freeze behind no window.
    TimeManager::Pause::Switch();
    // This continue comes while the routine is still running. The 0.2 s after it give the routine
    // the time in which it would have set the scale to 0.
    gui->ContinueGameplay();
    TickSeconds(0.2f);
    EXPECT_EQ(kv::Time::timeScale(), 1.f);

    kv::SceneObject* o = engine->CreateObject("Player");
    // Switched off before the component goes on, so the manager can be asked for its state without
    // being enabled on a level that has no car. SetInstance then registers it by hand.
    o->SetActive(false);
    auto* pm = o->AddComponent<PlayerManager>();
    pm->playerIsKilled = true;
    PlayerManager::SetInstance(pm);
    TimeManager::Pause::Switch();
    // A wrecked car refuses the pause as a whole: no menu and no slowing.
    EXPECT_FALSE(gui->pauseMenu->activeSelf());
    EXPECT_EQ(kv::Time::timeScale(), 1.f);
}

TEST_F(InterfaceTest, BackButtonReturnsToTheWindowItCameFrom) {
    gui->NitroOut();
    // Short of cash, the upsell opens the need-more-gold window over the nitro window.
    GameSettings::Cash(10);
    // The second argument is the window to return to; it ends up as the back button's backMenu.
    gui->OpenWindow(gui->needMoreGold.get(), gui->nitro.get());
    auto* back = ButtonIn<BackButton>(gui->needMoreGold.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->backMenu.get(), gui->nitro.get());
    back->OnTouch();
    Tick();
    EXPECT_TRUE(gui->nitro->activeSelf());
    // The nitro window replaces the gold one instead of joining it, and time stays frozen because
    // a window is still up.
    EXPECT_EQ(WindowsShown(), 1);
    EXPECT_EQ(kv::Time::timeScale(), 0.f);
    EXPECT_FALSE(gui->back_action);
}

TEST_F(InterfaceTest, ProfileAndRunEventsReachTheListenersOfTheirId) {
    // Counts its updates, so the test can tell an event that was not delivered from one that
    // changed nothing.
    struct Counting : Menu_Event_Listener {
        int updates = 0;
        void OnUpdate() override { ++updates; }
    };
    kv::SceneObject* o = engine->CreateObject("Counters");
    auto* health = o->AddComponent<Counting>();
    // The id is set after AddComponent has already enabled the listener, so the count of 1 below
    // comes from enabling and not from an event.
    health->id = int(MenuLeveLEventHandlerType::HEALTH);
    auto* score = o->AddComponent<Counting>();
    score->id = int(MenuLeveLEventHandlerType::SCORE);
    EXPECT_EQ(health->updates, 1);  // shown once on enabling
    EXPECT_EQ(score->updates, 1);

    GameSettings::health(3);
    EXPECT_EQ(health->updates, 2);
    // The health event must pass the score listener by, even though both sit on the same object.
    EXPECT_EQ(score->updates, 1);
    PlayerManager::Score::ClearScore();
    PlayerManager::Score::AddChestScore(7);
    EXPECT_EQ(health->updates, 2);
    // At least 2, since clearing the score may raise an event of its own before the chest score
    // does.
    EXPECT_GE(score->updates, 2);

    // Reads a label by its path; a path that does not exist would crash here, so these must match
    // the interface scene.
    auto text = [&](const char* path) { return Find(path)->GetComponent<kv::TextMesh>()->text(); };
    EXPECT_EQ(text("Interface/HUD/PacksPanel/HealthPacks"), "3");
    EXPECT_EQ(text("Interface/HUD/ScorePanel/Score"), std::to_string(PlayerManager::Score::value()));
    GameSettings::Cash(1234);
    // Health and cash were changed while these labels were hidden. They must show the current
    // values as soon as the menu brings them up, with no frame in between.
    gui->PauseMenu();
    EXPECT_EQ(text("Interface/OnHideHud/Cash"), "CASH: 1234");
    EXPECT_EQ(text("Interface/OnHideHud/HP"), "HP: 3");

    // Disabled listeners hear nothing; enabled again they show the value of now.
    o->SetActive(false);
    GameSettings::health(1);
    EXPECT_EQ(health->updates, 2);
    // Enabling brings one update, from 2 to 3, which makes up for the change that was not heard.
    o->SetActive(true);
    EXPECT_EQ(health->updates, 3);
}

TEST_F(InterfaceTest, ShieldCounterShowsMaxOnlyAtFiveShields) {
    kv::SceneObject* o = engine->CreateObject("Shields");
    kv::SceneObject* mx = engine->CreateObject("Max", &o->transform());
    kv::SceneObject* av = engine->CreateObject("Available", &o->transform());
    // Kept off while it is put together: enabling turns the type into the listener's id, so the
    // type and both objects have to be set by then.
    o->SetActive(false);
    auto* t = o->AddComponent<kv::TextMesh>();
    auto* l = o->AddComponent<MenuListener_InLevelText>();
    l->type = MenuListener_InLevelTextType::SHIELD_SHORT_TEXT;
    l->max = mx;
    l->available = av;
    o->SetActive(true);
    EXPECT_EQ(l->id, int(MenuLeveLEventHandlerType::SHIELD));
    // At five the Max object replaces Available; one shield fewer swaps them back.
    GameSettings::shield(5);
    EXPECT_EQ(t->text(), "5");
    EXPECT_TRUE(mx->activeSelf());
    EXPECT_FALSE(av->activeSelf());
    GameSettings::shield(4);
    EXPECT_FALSE(mx->activeSelf());
    EXPECT_TRUE(av->activeSelf());
}

TEST_F(InterfaceTest, DispatcherChannelsAreSeparateAndSafeToChangeWhileRaising) {
    _Menu_LeveL_EventDispatcher::UpdateHandlers(42);  // whatever listens, nothing breaks
    std::vector<std::string> seen;
    int self = 0;
    // The handler removes itself while its channel is being raised. self is captured by reference
    // because the number is known only after AddShowHandler returns.
    self = _Menu_LeveL_EventDispatcher::AddShowHandler([&](int id) {
        seen.push_back("show " + std::to_string(id));
        _Menu_LeveL_EventDispatcher::RemoveShowHandler(self);
    });
    int hide = _Menu_LeveL_EventDispatcher::AddHideHandler(
        [&](int id) { seen.push_back("hide " + std::to_string(id)); });
    // The first call reaches the handler with id 10 and the handler leaves, so the second finds it
    // gone. The hide call goes to the other channel alone, which makes two entries in all.
    _Menu_LeveL_EventDispatcher::CashEarned();
    _Menu_LeveL_EventDispatcher::CashFailure();
    _Menu_LeveL_EventDispatcher::HideHandlers(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"show 10", "hide 0"}));
    _Menu_LeveL_EventDispatcher::RemoveHideHandler(hide);

    // The scene closing empties every channel.
    _Menu_LeveL_EventDispatcher::AddHideHandler([&](int) { seen.push_back("late"); });
    engine->LoadScene("main_menu");
    Tick();
    // The handler added just above was not removed by hand; closing the scene has to drop it,
    // together with those of the level's own objects.
    EXPECT_EQ(_Menu_LeveL_EventDispatcher::HideHandlerCount(), 0);
    EXPECT_EQ(kv::Time::timeScale(), 1.f);
}

TEST_F(InterfaceTest, RateWindowIsOfferedOnlyToRegularPlayersWithEnoughMemory) {
    struct Case {
        int sessions, games, memoryMB;
        bool rateShown;
    };
    // Each case changes one value of the first: 3 sessions, 10 games, 4096 MB. Games 10 and 20
    // bring the window while 9 and 11 do not, so passing a count is not enough. The fixture has
    // debugMode off, without which these counts would not matter.
    for (const Case& c : {Case{3, 10, 4096, true}, Case{3, 20, 4096, true}, Case{3, 11, 4096, false},
                          Case{2, 10, 4096, false}, Case{3, 9, 4096, false}, Case{3, 10, 980, false}}) {
        SCOPED_TRACE(std::to_string(c.sessions) + " sessions, " + std::to_string(c.games) + " games, " +
                     std::to_string(c.memoryMB) + " MB");
        GameSettings::Number_of_sessions(c.sessions);
        GameSettings::totalGames() = c.games;
        GuiManager::deviceMemoryMB = c.memoryMB;
        gui->ShowRateMe();
        EXPECT_EQ(gui->rateMe->activeSelf(), c.rateShown);
        // Closes the window before the next case, which would otherwise find it still up.
        gui->ContinueGameplay();
    }
}

TEST_F(InterfaceTest, SaveMeCountdownRunsWhileFrozenAndItsEndLeavesTheRunSaved) {
    kv::SceneObject* o = engine->CreateObject("Player");
    o->SetActive(false);
    auto* pm = o->AddComponent<PlayerManager>();
    PlayerManager::SetInstance(pm);
    kv::PrefsStore::Instance().SetInt("isRatedGame", 1);
    int games = GameSettings::totalGames();

    gui->EndGameMenu();
    // A handle and not a plain pointer: it turns false when the countdown goes away with the
    // level, and the loop below ends on that.
    kv::Handle<TimeCount> c = gui->licznikRepairMe;
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->timeToEnd, ResourcesManager::M_CarIsSmashed_D__time_counter);
    TickSeconds(5);
    EXPECT_EQ(kv::Time::timeScale(), 0.f);
    // Five seconds of frames took five seconds off the countdown although the time scale was 0, so
    // it runs on unscaled time.
    EXPECT_NEAR(c->timeToEnd, 5, 0.1f);
    EXPECT_FALSE(pm->saved());
    // The frame the countdown ends in saves the run and leaves the level.
    for (int i = 0; i < 600 && c; ++i) Tick();
    // The loop allows 600 frames, ten seconds for the five that are left, so a stuck countdown
    // fails here instead of hanging the test.
    EXPECT_FALSE(c);
    EXPECT_EQ(GameSettings::totalGames(), games + 1);
    EXPECT_EQ(engine->activeSceneName(), "main_menu");
    EXPECT_EQ(kv::Time::timeScale(), 1.f);
}

TEST_F(InterfaceTest, LeavingByTheBackButtonSavesTheRunOnce) {
    kv::SceneObject* o = engine->CreateObject("Player");
    o->SetActive(false);
    auto* pm = o->AddComponent<PlayerManager>();
    PlayerManager::SetInstance(pm);
    int games = GameSettings::totalGames();
    gui->EndGameMenu();
    // Picked by its flag, since a back button may also lead to the game or to another window.
    auto* exit = ButtonIn<BackButton>(gui->saveMe.get(), [](BackButton* b) { return b->isExitFromGame; });
    ASSERT_NE(exit, nullptr);
    exit->OnTouch();
    // Touched again before the scene changes in the next tick. The run is already marked as saved,
    // so the games go up by 1 and not by 2.
    exit->OnTouch();
    EXPECT_TRUE(pm->saved());
    EXPECT_EQ(GameSettings::totalGames(), games + 1);
    Tick();
    EXPECT_EQ(engine->activeSceneName(), "main_menu");
}

TEST_F(InterfaceTest, TimedInputLockRunsOutWhileTheRunIsFrozen) {
    gui->PauseMenu();
    // One second of lock: still on after 0.5 s and over after 1.1 s. The pause menu holds time
    // frozen throughout, so scaled time would never release it.
    MirvakInputManager::LockAllItemForTime(1);
    TickSeconds(0.5f);
    EXPECT_TRUE(MirvakInputManager::ItemsLocked());
    TickSeconds(0.6f);
    EXPECT_FALSE(MirvakInputManager::ItemsLocked());
}

TEST_F(InterfaceTest, HudStaysOnScreenInEveryShapeAndFollowsAResize) {
    kv::Camera* cam = InterfaceCamera();
    ASSERT_NE(cam, nullptr);
    // Checks the four corners of the object's collider, or of a unit square if it has none.
    // TransformPoint brings in position, rotation and scale, so a button whose centre is in view
    // but whose edge sticks out still fails. An object that is not found counts as out of view.
    auto inView = [&](const char* path) {
        kv::SceneObject* o = Find(path);
        if (!o) return false;
        auto* col = o->GetComponent<kv::BoxCollider>();
        kv::Vec3 h = col ? col->size * 0.5f : kv::Vec3(0.5f);
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f}) {
                kv::Vec3 v =
                    cam->WorldToViewportPoint(o->transform().TransformPoint({sx * h.x, sy * h.y, 0}));
                // Viewport coordinates run from 0 to 1 across the screen, whatever its size in
                // pixels.
                if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return false;
            }
        return true;
    };
    for (auto [w, h] :
         {std::pair{1280, 720}, std::pair{1080, 1920}, std::pair{1920, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        kv::Screen::SetSize(w, h);
        // One frame is all the layout gets to follow the new size.
        Tick();
        for (const char* p :
             {"Interface/HUD/PauseButton", "Interface/HUD/LeftButton", "Interface/HUD/RightButton",
              "Interface/HUD/BoostButton", "Interface/HUD/RepairButton"})
            EXPECT_TRUE(inView(p)) << p;
        // Being in view is not enough, the corners matter too: pause stays at the top right and
        // the score in the upper left half, with y counted from the bottom.
        kv::Vec3 pause = cam->WorldToViewportPoint(Find("Interface/HUD/PauseButton")->transform().position());
        EXPECT_GT(pause.x, 0.8f);
        EXPECT_GT(pause.y, 0.8f);
        kv::Vec3 score = cam->WorldToViewportPoint(Find("Interface/HUD/ScorePanel")->transform().position());
        EXPECT_LT(score.x, 0.5f);
        EXPECT_GT(score.y, 0.75f);
    }
}

TEST_F(InterfaceTest, HealthRingAndSpeedBarFollowDamageAndSpeed) {
    // The offset slides the ring's picture: with no damage offset and scale together stay below
    // 0.5, and at full damage the offset alone reaches 0.5.
    EXPECT_LT(HudManager::HealthRingOffset(0) + HudManager::HealthRingScale, 0.5f);  // the whole ring is lit
    EXPECT_NEAR(HudManager::HealthRingOffset(1), 0.5f, 1e-6f);                       // empty ring
    EXPECT_EQ(HudManager::HealthRingColor(0), (kv::Color{0, 1, 0.75f, 1}));
    // The ring is fully red at half damage already, not only when the car is wrecked.
    EXPECT_EQ(HudManager::HealthRingColor(0.5f), (kv::Color{1, 0, 0, 1}));
    // The bar's offset runs the other way: 0.5 at standstill and 0 at a speed of 200.
    EXPECT_NEAR(HudManager::SpeedBarOffset(0), 0.5f, 1e-6f);
    EXPECT_NEAR(HudManager::SpeedBarOffset(200), 0, 1e-6f);
}

TEST_F(InterfaceTest, EscapePausesAndResumes) {
    kv::Input::InjectKey(kv::KeyCode::Escape, true);
    Tick();
    // Released after a frame, so that the later press counts as a new one. The wait after it lets
    // the pause lock run out; a resume during the lock would be ignored.
    kv::Input::InjectKey(kv::KeyCode::Escape, false);
    TickSeconds(0.2f);
    EXPECT_TRUE(gui->pauseMenu->activeSelf());
    EXPECT_EQ(kv::Time::timeScale(), 0.f);
    kv::Input::InjectKey(kv::KeyCode::Escape, true);
    Tick();
    kv::Input::InjectKey(kv::KeyCode::Escape, false);
    // Resuming has no slow phase, so one frame is enough.
    Tick();
    EXPECT_EQ(WindowsShown(), 0);
    EXPECT_EQ(kv::Time::timeScale(), 1.f);
}

TEST_F(InterfaceTest, APauseCutShortByLeavingTheLevelDoesNotLockTheNextOne) {
    TimeManager::Pause::Switch();
    // The lock is static, but the routine that would release it belongs to the level being left.
    // Closing the scene has to release it, or the next level would start with its pause locked.
    ASSERT_TRUE(TimeManager::Pause::_lock);
    engine->LoadScene("main_menu");
    Tick();
    EXPECT_FALSE(TimeManager::Pause::_lock);
    EXPECT_EQ(kv::Time::timeScale(), 1.f);
}

TEST_F(InterfaceTest, RepairWithoutAPackOpensTheHealthStoreAndGivesNothing) {
    gui->EndGameMenu();
    Tick();
    // The packs are taken away only once the save-me window is up, so the button has to look at
    // the count at the moment of the touch.
    GameSettings::health(0);
    Tick();
    auto* repair = gui->saveMe->GetComponentInChildren<RepairByHealthPacks>(true);
    ASSERT_NE(repair, nullptr);
    repair->OnTouch();
    EXPECT_TRUE(gui->moreHealth->activeSelf());
    // Stays at 0 and does not go negative, and the run stays frozen behind the store.
    EXPECT_EQ(GameSettings::health(), 0);
    EXPECT_EQ(kv::Time::timeScale(), 0.f);
}

TEST_F(InterfaceTest, ExitFromThePauseMenuSavesTheRunAndLeaves) {
    kv::SceneObject* o = engine->CreateObject("Player");
    o->SetActive(false);
    auto* pm = o->AddComponent<PlayerManager>();
    PlayerManager::SetInstance(pm);
    kv::PrefsStore::Instance().SetInt("isRatedGame", 1);
    int games = GameSettings::totalGames();
    gui->PauseMenu();
    auto* exit = ButtonIn<GameplayFlowButton>(
        gui->pauseMenu.get(), [](GameplayFlowButton* f) { return f->type == GameplayFlowButtonType::Exit; });
    ASSERT_NE(exit, nullptr);
    // The label changes within the touch, while the scene itself changes in the next tick; the
    // player sees "Loading" in the meantime.
    kv::TextMesh* label = exit->gameObject().GetComponentInChildren<kv::TextMesh>();
    EXPECT_EQ(label->text(), "Exit");
    exit->OnTouch();
    EXPECT_EQ(label->text(), "Loading");
    // The run is saved during the touch as well, before the level and its objects go away.
    EXPECT_TRUE(pm->saved());
    EXPECT_EQ(GameSettings::totalGames(), games + 1);
    Tick();
    EXPECT_EQ(engine->activeSceneName(), "main_menu");
    // The pause menu had frozen time, and the main menu must not inherit that.
    EXPECT_EQ(kv::Time::timeScale(), 1.f);
}
