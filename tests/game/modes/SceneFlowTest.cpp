// The launch splash into the main menu, the loading scene's hold at 0.9, and the tutorial of the
// first runs in the real in-level interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefsStore.h"
#include "game/modes/LevelsFixture.h"
#include "game/modes/LoadLevelAsynchronic.h"
#include "game/modes/SPLASH.h"
#include "game/modes/SplashNew.h"
#include "game/modes/Tutorial.h"
#include "game/player/ControllerManager.h"
#include "game/ui/InterfaceFixture.h"

namespace {

// Builds two small scenes in a bare engine and steps it at 60 frames a second. The object pointers
// are filled by the splash scene's builder, so they stay null until a test loads that scene.
class SplashTest : public LevelsProfileTest {
  protected:
    kv::Engine engine;
    SPLASH* splash = nullptr;
    kv::SceneObject *first = nullptr, *second = nullptr, *loading = nullptr, *light = nullptr;
    // Goes up each time the main menu is built, so zero shows that the load is being held back
    // rather than merely not displayed.
    int menuBuilds = 0;

    void SetUp() override {
        LevelsProfileTest::SetUp();
        // The sleep timeout and the time scale are static state shared by the whole process. They
        // are put back after each test as well, so a splash that changes them cannot influence the
        // next one.
        kv::Screen::setSleepTimeout(kv::SleepTimeout::SystemSetting);
        engine.RegisterScene("splash", [this](kv::Engine& e, kv::Scene&) {
            first = e.CreateObject("First");
            second = e.CreateObject("Second");
            loading = e.CreateObject("Loading");
            light = e.CreateObject("Light");
            splash = e.CreateObject("Splash")->AddComponent<SPLASH>();
            splash->first_text = first;
            splash->second_text = second;
            splash->loading_text = loading;
            splash->light = light;
            return true;
        });
        // The comma expression counts the build and still returns true, as the other scene
        // builders do.
        engine.RegisterScene("main_menu", [this](kv::Engine&, kv::Scene&) { return ++menuBuilds, true; });
    }
    void TearDown() override {
        kv::Screen::setSleepTimeout(kv::SleepTimeout::SystemSetting);
        kv::Time::setTimeScale(1);
        LevelsProfileTest::TearDown();
    }
    // Steps whole frames: 0.65 s becomes 39 ticks. Rounding, not truncating, keeps a product that
    // lands just under a whole number from losing a frame.
    void Seconds(float s) {
        for (int i = 0, n = int(std::lround(s * 60)); i < n; ++i) engine.Tick(1.f / 60);
    }
    // Packs the visible texts into one string in a fixed order, so "2L" means that the second text
    // and the loading text are up and the first is not. The light is not part of it.
    std::string Shown() const {
        return std::string(first->activeSelf() ? "1" : "") + (second->activeSelf() ? "2" : "") +
               (loading->activeSelf() ? "L" : "");
    }
};

// The waits add up: 0.5, 1.15, 1.25, 2.35 and 2.5 s. Samples are taken on either side of each
// change, so the exact frame of a change does not matter.
TEST_F(SplashTest, TheTextsTakeTurnsAndTheMenuComesAfterTheAnimation) {
    kv::Time::setTimeScale(0);  // a frozen run before a restart
    ASSERT_TRUE(engine.LoadSceneNow("splash"));
    EXPECT_EQ(kv::Screen::sleepTimeout(), kv::SleepTimeout::NeverSleep);
    Seconds(0.5f);
    // The scale was 0 before the scene loaded, so the splash itself must have put it back to 1.
    EXPECT_EQ(kv::Time::timeScale(), 1.f);
    EXPECT_EQ(Shown(), "1");
    // The menu is loaded and ready long before the splash lets it in.
    ASSERT_TRUE(splash->loadOp);
    // A finished load stands at 0.9 while its activation is withheld; the scene is built after
    // that is allowed, which is why no menu has been counted yet further down.
    EXPECT_FLOAT_EQ(splash->loadOp->progress, 0.9f);
    Seconds(0.65f);  // 1.15 s
    EXPECT_EQ(Shown(), "1");
    Seconds(0.1f);  // 1.25 s
    EXPECT_EQ(Shown(), "2");
    Seconds(1.1f);  // 2.35 s
    EXPECT_EQ(Shown(), "2");
    EXPECT_EQ(engine.activeSceneName(), "splash");
    EXPECT_EQ(menuBuilds, 0);
    // The light circles: half a turn per unit of the splash's clock.
    const float t = splash->time;
    // The path is a circle of radius 15 around z = -15 at height 14: clock 0 gives (0, 14, 0),
    // clock 0.5 about (-15, 14, -15). The angle uses 3.14f and not a finer pi, because at a clock
    // near 2.35 the difference moves the light by up to 0.056, far beyond the 1e-3 tolerance.
    // Reading the clock from the splash avoids guessing at its starting frame.
    kv::Vec3 p = light->transform().position();
    EXPECT_NEAR(p.x, -15 * std::sin(t * 3.14f), 1e-3);
    EXPECT_NEAR(p.y, 14, 1e-4);
    EXPECT_NEAR(p.z, 15 * std::cos(t * 3.14f) - 15, 1e-3);
    Seconds(0.15f);  // 2.5 s
    EXPECT_EQ(engine.activeSceneName(), "main_menu");
    EXPECT_EQ(menuBuilds, 1);
}

TEST_F(SplashTest, AMenuNotYetReadyKeepsTheLoadingTextUp) {
    ASSERT_TRUE(engine.LoadSceneNow("splash"));
    // Three frames let the splash get going before its operation is swapped for the substitute.
    Seconds(0.05f);
    // Stand in for a slow load: a pending operation the engine does not advance.
    auto slow = std::make_shared<kv::AsyncOperation>();
    // Cleared here so that a later true can only have been set by the splash.
    slow->allowSceneActivation = false;
    slow->progress = 0.5f;
    splash->loadOp = slow;
    // Four seconds is well past the 2.5 s at which a ready menu is let in, so the low progress is
    // the one thing still holding it.
    Seconds(4);
    EXPECT_EQ(Shown(), "2L");
    EXPECT_FALSE(slow->allowSceneActivation);
    EXPECT_FLOAT_EQ(SPLASH::progress(), 0.5f);
    // A ready load reports 0.9 give or take rounding: that counts.
    slow->progress = 0.9f - 1e-6f;
    // Floats near 0.9 lie about 6e-8 apart, so this value is some seventeen steps short of 0.9f
    // and a plain >= comparison would hold the load for good.
    Seconds(0.05f);
    EXPECT_TRUE(slow->allowSceneActivation);
}

TEST_F(SplashTest, TheLoadingSceneHoldsAtNineTenthsAndLetsGoWithinRounding) {
    engine.RegisterScene("loadingScene", [](kv::Engine& e, kv::Scene&) {
        e.CreateObject("Loader")->AddComponent<LoadLevelAsynchronic>();
        return true;
    });
    engine.RegisterScene("level_fast_road", [](kv::Engine&, kv::Scene&) { return true; });
    ASSERT_TRUE(engine.LoadSceneNow("loadingScene"));
    Seconds(0.05f);
    auto* loader = engine.FindObjectOfType<LoadLevelAsynchronic>();
    ASSERT_NE(loader, nullptr);
    auto held = std::make_shared<kv::AsyncOperation>();
    held->allowSceneActivation = false;
    loader->loadOp = held;
    // The last value limits the tolerance from the other side: 0.89 must still count as
    // unfinished, so the allowance has to be smaller than 0.01.
    for (float p : {0.3f, 0.6f, 0.89f}) {
        held->progress = p;
        Seconds(0.05f);
        EXPECT_FALSE(held->allowSceneActivation) << p;
        EXPECT_FLOAT_EQ(LoadLevelAsynchronic::progress(), p);
    }
    // About three float steps below 0.9f, the size of error that plain rounding can leave.
    held->progress = 0.9f - 2e-7f;
    Seconds(0.05f);
    EXPECT_TRUE(held->allowSceneActivation);
}

// The tutorial on the in-level interface, with the steering commands a player gives.
class TutorialTest : public InterfaceTest {
  protected:
    Tutorial* tutorial = nullptr;
    ControllerManager* controls = nullptr;

    // The base fixture has already loaded a level, and with it the tutorial. The controls are
    // added afterwards, and the extra frame lets them start before a test steers. A failed
    // assertion here also makes the test body be skipped, so tests may use the tutorial unchecked.
    void SetUp() override {
        InterfaceTest::SetUp();
        tutorial = engine->FindObjectOfType<Tutorial>();
        ASSERT_NE(tutorial, nullptr);
        controls = engine->CreateObject("Controls")->AddComponent<ControllerManager>();
        Tick();
    }
    // The first tutorial object stands for the whole card.
    bool CardShown() const { return tutorial->tutorialObjects[0]->activeSelf(); }
    std::string Caption() const { return tutorial->caption->text(); }
    static int Starts() { return kv::PrefsStore::Instance().GetInt(Tutorial::StartsKey, 0); }
};

TEST_F(TutorialTest, EachStepWaitsForTheInputItTeaches) {
    // The fixture's level start was the first: a button-scheme profile (the stored default).
    EXPECT_EQ(Starts(), 1);
    ASSERT_TRUE(tutorial->running());
    EXPECT_TRUE(CardShown());
    // The second argument picks the wording: false for buttons, true for swipes.
    EXPECT_EQ(Caption(), Tutorial::StepText(0, false));
    EXPECT_TRUE(tutorial->stepObjects[0]->activeSelf());
    EXPECT_FALSE(tutorial->stepObjects[1]->activeSelf());

    controls->Up();  // nitro is not what step 0 teaches
    controls->Down();
    EXPECT_EQ(tutorial->step(), 0);
    controls->Left();
    EXPECT_EQ(tutorial->step(), 1);
    EXPECT_EQ(Caption(), Tutorial::StepText(1, false));
    EXPECT_TRUE(tutorial->stepObjects[1]->activeSelf());
    // Step 1 waits for Up; Right and Down must both leave it where it is.
    controls->Right();
    controls->Down();
    EXPECT_EQ(tutorial->step(), 1);
    controls->Up();
    EXPECT_EQ(tutorial->step(), 2);
    EXPECT_EQ(Caption(), Tutorial::StepText(2, false));
    // Down completes step 2, the last one, which ends the tutorial and clears the current
    // instance.
    controls->Down();
    EXPECT_FALSE(tutorial->running());
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(Tutorial::Current(), nullptr);
    controls->Left();  // nothing left to teach
    EXPECT_FALSE(CardShown());
}

// Paused time must not count. After the pause the step runs for its timeout less one second and is
// still open; another 1.5 s takes it half a second past the limit. The one-second margin absorbs
// the frame already spent in SetUp.
TEST_F(TutorialTest, AStepNotTakenPassesAfterItsTimeButNotWhilePaused) {
    GuiManager::FastPause();
    TickSeconds(tutorial->stepTimeout + 2);
    EXPECT_EQ(tutorial->step(), 0);
    GuiManager::FastUnPause();
    TickSeconds(tutorial->stepTimeout - 1);
    EXPECT_EQ(tutorial->step(), 0);
    TickSeconds(1.5f);
    EXPECT_EQ(tutorial->step(), 1);
}

TEST_F(TutorialTest, AWindowHidesTheCardAndTheHudBringsItBack) {
    gui->PauseMenu();
    // The card is checked a frame after the call, so it may follow the window at the next update.
    Tick();
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(tutorial->step(), 0);
    gui->ContinueGameplay();
    Tick();
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(Caption(), Tutorial::StepText(0, false));
}

TEST_F(TutorialTest, ReEnablingTheInterfaceIsNoNewStart) {
    // Interface and object are each switched off and on, since both ways can run the enabling
    // code. A start counted there would raise the number above 1.
    gui->set_enabled(false);
    gui->set_enabled(true);
    gui->gameObject().SetActive(false);
    gui->gameObject().SetActive(true);
    Tick();
    EXPECT_EQ(Starts(), 1);
    EXPECT_TRUE(tutorial->running());
    EXPECT_TRUE(CardShown());
}

TEST_F(TutorialTest, ShownInTheFirstFourRunsOnly) {
    // Runs two to four, then five and six, each a new level with the swipe scheme.
    GameSettings::swipe() = 1;
    // The fixture's level was run one, so the loop begins at two.
    for (int run = 2; run <= 6; ++run) {
        ASSERT_TRUE(engine->LoadSceneNow("level"));
        Tick();
        // Each load brings a new tutorial, so the fixture's pointer is not used here.
        auto* t = engine->FindObjectOfType<Tutorial>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->running(), run <= 4) << run;
        EXPECT_EQ(t->tutorialObjects[0]->activeSelf(), run <= 4) << run;
        if (run <= 4) {
            EXPECT_EQ(t->caption->text(), Tutorial::StepText(0, true));
        }
        // The stored count stops at four: runs five and six leave it there.
        EXPECT_EQ(Starts(), std::min(run, 4)) << run;
    }
}

}  // namespace

namespace {

TEST_F(SplashTest, TheSplashWithAStartButtonLoadsTheMenuWhenTouched) {
    SplashNew* s = nullptr;
    kv::SceneObject *bar = nullptr, *fill = nullptr, *button = nullptr, *caption = nullptr;
    // The builder captures this test's locals by reference, so the scene may be loaded only while
    // the test body is running.
    engine.RegisterScene("splash_button", [&](kv::Engine& e, kv::Scene&) {
        bar = e.CreateObject("Bar");
        fill = e.CreateObject("Fill", &bar->transform());
        button = e.CreateObject("Start");
        caption = e.CreateObject("Caption");
        s = e.CreateObject("Splash")->AddComponent<SplashNew>();
        s->bar = bar;
        // Two fields differ only in case: the lower-case one is the object shown and hidden, the
        // other the child whose x scale grows with the load.
        s->Bar = fill;
        s->TTPbutton = button;
        s->TTP = caption;
        bar->SetActive(false);
        fill->transform().setLocalScale({0, 1, 1});
        auto* b = button->AddComponent<SplashNewButton>();
        b->splash = s;
        return true;
    });
    ASSERT_TRUE(engine.LoadSceneNow("splash_button"));
    Seconds(3);  // it waits for the player
    EXPECT_EQ(engine.activeSceneName(), "splash_button");
    EXPECT_EQ(menuBuilds, 0);

    // The three visibility checks follow without a tick in between, so the touch must act at once.
    button->GetComponent<SplashNewButton>()->OnTouch();
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(caption->activeSelf());
    float widest = 0;
    // Ten frames are the upper limit for the load. The fill is measured only while the splash is
    // still the active scene, because its objects belong to that scene.
    for (int i = 0; i < 10 && engine.activeSceneName() != "main_menu"; ++i) {
        engine.Tick(1.f / 60);
        if (engine.activeSceneName() == "splash_button")
            widest = std::max(widest, fill->transform().localScale().x);
    }
    EXPECT_EQ(engine.activeSceneName(), "main_menu");
    EXPECT_EQ(menuBuilds, 1);
    // More than 0.3 proves that the bar was seen growing from its zero width, and the upper bound
    // that it does not overshoot.
    EXPECT_GT(widest, 0.3f);
    EXPECT_LE(widest, 1.f);
}

}  // namespace
