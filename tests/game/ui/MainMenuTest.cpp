// The main menu: its stations and history, the camera rig, the level choice with its locks, the
// mission panel, the notification queue and its rewards, and the keyboard.
#include <gtest/gtest.h>

#include "game/modes/LevelChooser.h"
#include "game/modes/MissionPanel.h"
#include "game/profile/SingleEvent.h"
#include "game/ui/MenuFixture.h"
#include "game/ui/MenuStations.h"
#include "game/ui/StarsInMenu.h"

namespace St = MenuStations;

// Drives the main menu scene through direct calls on its controller, rig and queue, or through
// injected taps and keys, then reads back the station, the active cards, the stored profile and
// the sent event names. Frames pass only through the fixture's ticks, so a glide or a counter
// moves on only when a test steps the engine. The fixture opens the menu before each test; a test
// that needs another profile calls Close, then Open with a callback that writes the values before
// the scene loads. Static game state outlives a menu, so Open and Close reset the shared parts.
TEST_F(MenuTest, OpensOnTheHomeStationWithOnlyItsCardShown) {
    ASSERT_NE(menu(), nullptr);
    ASSERT_NE(rig(), nullptr);
    EXPECT_EQ(rig()->count(), int(St::Count));
    EXPECT_EQ(station(), St::Home);
    for (int i = 0; i < St::Count; ++i)
        EXPECT_EQ(Card("Station" + std::to_string(i))->activeSelf(), i == St::Home) << "station " << i;
    // A first launch gets no welcome reward.
    EXPECT_EQ(GameSettings::Cash(), 0);
}

TEST_F(MenuTest, StationsKeepAHistoryOfThreeAndBackEndsAtHome) {
    menu()->ChangeMenuCamera(St::Levels, false);
    menu()->ChangeMenuCamera(St::Settings, false);
    menu()->ChangeMenuCamera(St::Garage, false);
    menu()->ChangeMenuCamera(St::Stores, false);
    EXPECT_EQ(station(), St::Stores);
    EXPECT_TRUE(Card("Station4")->activeSelf());
    EXPECT_FALSE(Card("Station3")->activeSelf());
    // Going back from Stores, the history yields Garage, Settings and Levels; the fourth step
    // lands on Home, and the fifth shows that Back on Home stays there.
    const int expected[] = {St::Garage, St::Settings, St::Levels, St::Home, St::Home};
    for (int want : expected) {
        menu()->Back();
        EXPECT_EQ(station(), want);
        // The controller keeps its own index beside the rig's id, and the two must agree after
        // each step back.
        EXPECT_EQ(menu()->currentMenuIndex, want);
    }
    // Sent puts "ui.main_menu." before the name and searches the whole list, so this proves that
    // the event was sent at some time, not when or how often.
    EXPECT_TRUE(Sent("store.exit"));
    EXPECT_TRUE(Sent("garage.enter"));
}

TEST_F(MenuTest, BackAfterAJumpReturnsToTheScreenBeforeIt) {
    menu()->ChangeMenuCamera(St::Settings, false);
    // A jump skips the glide but must still record Settings as the screen to return to.
    menu()->QuickChangeMenuCamera(St::Garage);
    EXPECT_EQ(station(), St::Garage);
    menu()->Back();
    EXPECT_EQ(station(), St::Settings);
    // The notification station has no analytics name: leaving it sends no bare ".exit".
    menu()->QuickChangeMenuCamera(St::Notifications);
    menu()->Back();
    // Names are joined with dots, so a station with an empty name would give "ui.main_menu..exit";
    // the double dot gives it away.
    for (const std::string& e : events) EXPECT_EQ(e.find(".."), std::string::npos) << e;
}

TEST_F(MenuTest, BackButtonsAndEscapeGoBackOneScreen) {
    Tap(Card("Station0/Content/SETTINGS"));
    TickSeconds(1);
    EXPECT_EQ(station(), St::Settings);
    Tap(Card("Station6/BackButton"));
    EXPECT_EQ(station(), St::Home);
    Tap(Card("Station0/Content/ENDLESS"));
    Key(kv::KeyCode::Escape);
    EXPECT_EQ(station(), St::Home);
}

TEST_F(MenuTest, AJumpPlacesTheRigAtOnceAndAGlideSwingsThereOverFrames) {
    MenuCamera* garage = (*rig())[St::Garage];
    rig()->quickMenuCamera(St::Garage);
    // The comparison with zero is exact: a jump must put the rig on the station's position with no
    // remainder, before any frame has run.
    EXPECT_EQ(glm::length(rig()->transform().position() - garage->transform().position()), 0.f);
    EXPECT_FLOAT_EQ(rig()->floatingLerp, 0.f);

    MenuCamera* levels = (*rig())[St::Levels];
    // Choosing a station starts the swing but does not move the rig yet, so the distance taken
    // before the first Tick is the full way to go.
    rig()->Set_Current_MenuCamera_Id(St::Levels);
    EXPECT_FLOAT_EQ(rig()->floatingLerp, 1.f);
    float start = glm::length(rig()->transform().position() - levels->transform().position());
    Tick();
    float afterOne = glm::length(rig()->transform().position() - levels->transform().position());
    // One frame must bring the rig nearer, yet leave it more than half a unit away; a glide that
    // snapped to its goal would fail here.
    EXPECT_GT(afterOne, 0.5f);
    EXPECT_LT(afterOne, start);
    // This is 18 frames (0.3 * 60 + 0.5, cut to a whole number), so the swing is checked 19 frames
    // after it began.
    TickSeconds(0.3f);
    EXPECT_GT(rig()->floatingLerp, 0.05f);  // still swinging
    TickSeconds(3);
    // The remainder is compared with a small tolerance, as the swing need not reach exactly zero.
    EXPECT_LT(rig()->floatingLerp, 1e-3f);
    EXPECT_LT(glm::length(rig()->transform().position() - levels->transform().position()), 0.05f);
    EXPECT_TRUE(Card("Station1")->activeSelf());
    EXPECT_FALSE(Card("Station3")->activeSelf());
    // On a phone held upright the view widens to keep the station's width.
    EXPECT_FLOAT_EQ(MainMenuCameraManager::FieldOfViewFor(48, 16.f / 9), 48.f);
    // Keeping the exact width of a 16:9 view with a vertical angle of 48 would take about 109
    // degrees here, so the bound of 70 also accepts a milder widening.
    EXPECT_GT(MainMenuCameraManager::FieldOfViewFor(48, 9.f / 16), 70.f);
}

TEST_F(MenuTest, EndlessLevelsOpenByStarsOrGoldAtTheirPrice) {
    struct Case {
        int best, id;
        // The rows sit on both sides of each threshold: level 1 is shut at 2 stars and open at 3,
        // level 2 is shut at 4 and open at 5. Level 0 needs none.
        bool open;
    } cases[] = {{0, 0, true}, {2, 1, false}, {3, 1, true}, {4, 2, false}, {5, 2, true}};
    for (const Case& c : cases) {
        GameSettings::Stars_BestScore(c.best);
        // The best star count is written through the settings and under its own stored key, so
        // both hold the same number when the lock is evaluated.
        kv::PrefsStore::Instance().SetInt("ledstarall", c.best);
        EXPECT_EQ(LevelChooser::IsUnlocked(c.id), c.open) << c.best << " stars, level " << c.id;
    }
    EXPECT_EQ(LevelChooser::Price(0), 10000);
    EXPECT_EQ(LevelChooser::Price(1), 50000);
    EXPECT_EQ(LevelChooser::Price(2), 100000);
}

TEST_F(MenuTest, ALockedLevelShowsItsPriceAndCannotBePlayed) {
    Tap(Card("Station0/Content/ENDLESS"));
    // Card names count from one and level ids from zero, so Level2 is id 1, with a threshold of 3
    // stars and a price of 50000.
    Tap(Card("Station1/Content/Level2"));
    EXPECT_EQ(LevelsManager::currentEndlessLevelId(), 1);  // the choice is kept even when locked
    EXPECT_TRUE(Card("Station1/Content/Locked")->activeSelf());
    EXPECT_FALSE(Card("Station1/Content/Open")->activeSelf());
    // The text starts with a space and has no gap between the thousands, unlike the score on the
    // summary screen.
    EXPECT_EQ(TextOf(Card("Station1/Content/Locked/Price")), " 50000");
    TickSeconds(1);
    auto* stars = Card("Station1/Content/Locked/Stars")->GetComponent<StarsInMenu>();
    EXPECT_EQ(stars->LitCount(), 3);

    // The home play button refuses it too, and shows the level choice instead.
    menu()->Back();
    Tap(Card("Station0/Content/Play"));
    EXPECT_EQ(engine->activeSceneName(), "main_menu");
    EXPECT_EQ(station(), St::Levels);

    // Too little gold: the need-more-gold screen, nothing taken.
    GameSettings::Cash(49999);
    Tap(Card("Station1/Content/Locked/Unlock"));
    EXPECT_EQ(station(), St::NeedMoreCash);
    EXPECT_EQ(GameSettings::Cash(), 49999);
    EXPECT_TRUE(Sent("need_more_cash.enter"));
    // Returns to the level choice, because Tap requires the Unlock button to be active on screen.
    menu()->Back();

    // Exactly the price opens it and leaves no gold; then it plays.
    GameSettings::Cash(50000);
    Tap(Card("Station1/Content/Locked/Unlock"));
    EXPECT_EQ(GameSettings::Cash(), 0);
    // The purchase is stored under a key ending in the level id, apart from the star count, which
    // stays unchanged here.
    EXPECT_EQ(kv::PrefsStore::Instance().GetInt("levelChBLOCK1", 0), 1);
    EXPECT_TRUE(Card("Station1/Content/Open")->activeSelf());
    Tap(Card("Station1/Content/Open/Play"));
    EXPECT_EQ(engine->activeSceneName(), "loadingScene");
    // Levels are compared by address: Find must return the same registered object that the play
    // button stored.
    EXPECT_EQ(LevelsManager::last_level(), LevelsManager::Find(Level::LevelType::endless, 1));
}

TEST_F(MenuTest, OpeningTheChoosersKeepsTheCareerChoiceAndPagingStaysInRange) {
    LevelsManager::CurrentMode() = LevelMode::Career();
    LevelsManager::currentCareerLevelId(2);
    Tap(Card("Station0/Content/ENDLESS"));
    menu()->Back();
    Tap(Card("Station0/Content/CAREER"));
    // Opening the endless chooser must not switch the mode, or the current level would resolve to
    // an endless one instead of career mission 2.
    EXPECT_EQ(LevelsManager::currentLevel(), LevelsManager::Find(Level::LevelType::career, 2));
    auto* panel = Card("Station2/Content")->GetComponent<MissionPanel>();
    EXPECT_EQ(panel->currentMission, 2);
    EXPECT_FALSE(Card("Station2/Content/Next")->activeSelf());
    // Called directly because the Next arrow is hidden on the last mission, and Tap would fail on
    // a hidden object.
    panel->OnNextRight();  // past the last mission
    EXPECT_EQ(panel->currentMission, 2);
    Tap(Card("Station2/Content/Previous"));
    Tap(Card("Station2/Content/Previous"));
    EXPECT_EQ(panel->currentMission, 0);
    EXPECT_FALSE(Card("Station2/Content/Previous")->activeSelf());
    EXPECT_EQ(TextOf(Card("Station2/Content/Name")), "Outrun The Cops!");
    EXPECT_EQ(LevelsManager::currentCareerLevelId(), 0);

    // An endless player who only looks at the missions stays on the endless choice.
    LevelsManager::CurrentMode() = LevelMode::Endless();
    menu()->Back();
    Tap(Card("Station0/Content/CAREER"));
    EXPECT_EQ(LevelsManager::CurrentMode(), LevelMode::Endless());
    // Looking at missions leaves the mode alone; pressing Play is what commits to career mission
    // 0.
    Tap(Card("Station2/Content/Play"));
    EXPECT_EQ(LevelsManager::last_level(), LevelsManager::Find(Level::LevelType::career, 0));
}

TEST_F(MenuTest, KeyboardChoosesAMissionAndDrivesIt) {
    Key(kv::KeyCode::DownArrow);   // the highlight appears on the top button
    Key(kv::KeyCode::DownArrow);   // PLAY -> ENDLESS
    Key(kv::KeyCode::RightArrow);  // -> CAREER
    Key(kv::KeyCode::Return);
    EXPECT_EQ(station(), St::Missions);
    TickSeconds(0.5f);
    Key(kv::KeyCode::RightArrow);  // the highlight is on the first button of the new card
    // Walk to the "next mission" arrow and press it, then to PLAY.
    auto* panel = Card("Station2/Content")->GetComponent<MissionPanel>();
    // The number of steps to the arrow is left open, up to six. The mission is checked before each
    // pair of keys, so no further press can page past mission 1.
    for (int i = 0; i < 6 && panel->currentMission == 0; ++i) {
        Key(kv::KeyCode::RightArrow);
        Key(kv::KeyCode::Return);
    }
    EXPECT_EQ(panel->currentMission, 1);
    // The same bounded walk, ending as soon as a press has left the menu scene.
    for (int i = 0; i < 6 && engine->activeSceneName() == "main_menu"; ++i) {
        Key(kv::KeyCode::DownArrow);
        Key(kv::KeyCode::Return);
    }
    EXPECT_EQ(engine->activeSceneName(), "loadingScene");
    EXPECT_EQ(LevelsManager::last_level(), LevelsManager::Find(Level::LevelType::career, 1));
}

TEST_F(MenuTest, AGameControllerMovesPressesAndGoesBack) {
    Key(kv::KeyCode::PadDown);   // the highlight appears on the top button
    Key(kv::KeyCode::PadDown);   // PLAY -> ENDLESS
    Key(kv::KeyCode::PadRight);  // -> CAREER
    Key(kv::KeyCode::PadA);
    EXPECT_EQ(station(), St::Missions);
    TickSeconds(0.5f);
    Key(kv::KeyCode::PadB);
    EXPECT_EQ(station(), St::Home);
}

TEST_F(MenuTest, AReturningPlayerGetsTheWelcomeRewardOnceAndTheDailyBonusLater) {
    Close();
    // A later launch of a player who never had the reward (the first launch marks it as had).
    Open([] {
        kv::PrefsStore::Instance().SetString("rwrdfinl", "");
        GameSettings::Number_of_sessions(2);
        kv::PrefsStore::Instance().SetInt("totalGames", 3);
        GameSettings::health(2);
        GameSettings::Save();
    });
    Notification* n = Notification::instance();
    ASSERT_TRUE(n->IsInProgress);
    EXPECT_EQ(station(), St::Notifications);
    EXPECT_EQ(n->Shown(), n->HpReward.get());
    // Gold and health are both granted by the time the first screen shows: 0 + 250 gold and 2 + 1
    // health. The screens just report them.
    EXPECT_EQ(GameSettings::Cash(), 250);
    EXPECT_EQ(GameSettings::health(), 3);
    // The gold screen is still waiting its turn, but its text is already filled in; Card can reach
    // it while hidden.
    EXPECT_EQ(TextOf(Card("Station7/Content/CashReward/Amount")), "+250");
    SkipNotifications();
    EXPECT_EQ(station(), St::Home);
    EXPECT_EQ(GameSettings::Cash(), 250);  // moving through the screens grants nothing more
    EXPECT_EQ(GameSettings::health(), 3);
    EXPECT_TRUE(Sent("HpReward.enter"));
    EXPECT_TRUE(Sent("CashReward.main_menu.clicked"));

    // The same day: no daily bonus after the welcome reward.
    Close();
    Open();
    EXPECT_FALSE(Notification::instance()->IsInProgress);
    EXPECT_EQ(GameSettings::Cash(), 250);
    // A later day: the daily bonus.
    Close();
    // Clearing the stored value of the daily event makes it count as not yet given, which stands
    // for a new day without moving a clock. The bonus then adds 100 to the 250.
    Open([] { kv::PrefsStore::Instance().SetString(SingleEventPerDay("free_cash0").key(), ""); });
    EXPECT_EQ(Notification::instance()->Shown(), Notification::instance()->DailyBonus.get());
    EXPECT_EQ(GameSettings::Cash(), 350);
}

TEST_F(MenuTest, AfterARecordRunTheSummaryQueueRunsInOrder) {
    Close();
    Open([] {
        kv::PrefsStore::Instance().SetInt("totalGames", 5);
        GameSettings::Restart();
        GameSettings::NewScore(1500);
        GameSettings::summary() = true;
        GameSettings::lastStars() = 4;
    });
    Notification* n = Notification::instance();
    std::vector<kv::SceneObject*> seen;
    // The limit of eight makes a queue that never empties fail the comparison below instead of
    // hanging the test.
    for (int i = 0; i < 8 && n->IsInProgress; ++i) {
        seen.push_back(n->Shown());
        Tap(&n->Shown()->transform().Find("Next")->gameObject());
    }
    std::vector<kv::SceneObject*> want = {n->Records.get(), n->CashRewardForVideo.get(),
                                          n->ScoreSummaryScreen.get()};
    EXPECT_EQ(seen, want);
    // The flag must be used up, otherwise the next visit to the menu would show the same summary
    // again.
    EXPECT_FALSE(GameSettings::summary());
    EXPECT_EQ(station(), St::Home);
}

TEST_F(MenuTest, TheScoreSummaryShowsTheRunAndItsStars) {
    Close();
    Open([] {
        GameSettings::NewScore(1234);
        GameSettings::summary() = true;
        GameSettings::lastStars() = 4;
    });
    Notification* n = Notification::instance();
    // Other screens can stand ahead of the summary, so each is dismissed until the summary is up
    // or the queue ends.
    while (n->IsInProgress && n->Shown() != n->ScoreSummaryScreen.get())
        Tap(&n->Shown()->transform().Find("Next")->gameObject());
    ASSERT_EQ(n->Shown(), n->ScoreSummaryScreen.get());
    EXPECT_EQ(TextOf(Card("Station7/Content/ScoreSummaryScreen/Score")), "1 234");
    kv::Transform* sum = &n->ScoreSummaryScreen->transform();
    int shownGreat = -1, i = 0;
    // Several children share the name "Great", so they are told apart by their order among
    // themselves. Counting from zero, 4 stars must show index 4, the fifth; -1 would mean none is
    // active.
    for (kv::Transform* c : sum->children())
        if (c->gameObject().name == "Great") {
            if (c->gameObject().activeSelf()) shownGreat = i;
            ++i;
        }
    EXPECT_EQ(shownGreat, 4);
    TickSeconds(1.5f);
    EXPECT_EQ(Card("Station7/Content/ScoreSummaryScreen/Stars")->GetComponent<StarsInMenu>()->LitCount(), 4);
}

TEST_F(MenuTest, APushRewardIsGrantedOnceOnTheNextFrame) {
    SkipNotifications();
    MainMenuControler::pendingCashReward = 500;
    MainMenuControler::pendingHealthReward = 2;
    // Health is read before the frame that grants the reward, so the check holds for whatever
    // amount the profile starts with.
    int packs = GameSettings::health();
    Tick();
    EXPECT_EQ(GameSettings::Cash(), 500);
    EXPECT_EQ(GameSettings::health(), packs + 2);
    // Five more frames prove that the pending amounts were cleared when granted; otherwise the
    // gold would grow by 500 each frame.
    Tick(5);
    EXPECT_EQ(GameSettings::Cash(), 500);
    EXPECT_TRUE(Notification::instance()->IsInProgress);
}

TEST_F(MenuTest, NotificationQueueKeepsOrderAndIgnoresASecondStart) {
    SkipNotifications();
    Notification* n = Notification::instance();
    n->Enqueue(n->MoreGames.get());
    n->Enqueue(n->DailyBonus.get());
    n->ShowNotifications();
    n->ShowNotifications();  // already running: nothing changes
    EXPECT_EQ(n->Shown(), n->MoreGames.get());
    n->Enqueue(n->Records.get());  // queued while it runs: shown in the same sequence
    // Moves on to the next screen directly, without a tap or a frame in between.
    n->Dequeue();
    EXPECT_EQ(n->Shown(), n->DailyBonus.get());
    n->Dequeue();
    EXPECT_EQ(n->Shown(), n->Records.get());
    n->Dequeue();
    EXPECT_FALSE(n->IsInProgress);
    EXPECT_EQ(n->Shown(), nullptr);
    EXPECT_EQ(station(), St::Home);
}

TEST_F(MenuTest, BackFromALevelTheMenuDrawsThroughItsOwnRigOnly) {
    ASSERT_TRUE(engine->LoadSceneNow("level_fast_road"));
    // Lets the level run for 120 frames, so the menu is loaded after a scene that has really been
    // in use.
    TickSeconds(2);
    ASSERT_TRUE(engine->LoadSceneNow("main_menu"));
    Tick(3);
    ASSERT_NE(rig(), nullptr);
    kv::Camera* own = rig()->RealCamera.get();
    EXPECT_EQ(kv::Camera::main(), own);
    for (kv::Camera* c : kv::Camera::allCameras()) {
        // Other cameras may exist beside the rig's, but they must be orthographic; a second
        // perspective camera would draw its own view of the world over the menu.
        if (c == own) continue;
        EXPECT_TRUE(c->orthographic) << c->gameObject().name << " draws over the menu";
    }
}
