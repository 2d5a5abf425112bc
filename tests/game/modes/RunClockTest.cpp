/*
 * Tests the clocks around a run: the split-flap digits, the countdown to a free tank, the total
 * play time and the switch for experienced players. The digit arithmetic is checked through static
 * functions without an engine. The other tests use the interface fixture, open the gas window with
 * GasOut and a number of seconds, and tick real time forward, because the window freezes the
 * game's time scale while its countdown has to go on.
 */
#include <climits>
#include <memory>

#include "game/modes/TimeCount.h"
#include "game/modes/TimeCountDigitInst.h"
#include "game/modes/TotalGamesTimer.h"
#include "game/shop/FillTankMenu.h"
#include "game/ui/InterfaceFixture.h"

TEST(SplitFlapDigit, ShowsTheLastDecimalDigitOfAnyInteger) {
    struct Case {
        int value, digit;
    };
    // The digit drops the sign, so -3 shows 3. INT_MIN is the hard case: its positive counterpart
    // does not fit an int, so negating it first would overflow, yet it must still show 8. The
    // strip offset is the digit over ten, so 45 shows 5 at 0.5.
    for (Case c : {Case{0, 0}, Case{7, 7}, Case{10, 0}, Case{45, 5}, Case{1800, 0}, Case{123456789, 9},
                   Case{INT_MAX, 7}, Case{-3, 3}, Case{INT_MIN, 8}}) {
        EXPECT_EQ(TimeCountDigitInst::ShownDigit(c.value), c.digit) << c.value;
        EXPECT_FLOAT_EQ(TimeCountDigitInst::StripOffset(c.value), c.digit / 10.f) << c.value;
    }
}

TEST(CountdownDigits, SecondsUpToAMinuteAndMinutesAbove) {
    // 75 s shows 01 minutes, 45 s shows 45, 9 s shows 09.
    EXPECT_EQ(TimeCount::TensDigit(75, false), 0);
    // 75 / 60 gives 1 whole minute; the 15 seconds left over are not shown.
    EXPECT_EQ(TimeCount::UnitsDigit(75, false), 1);
    EXPECT_EQ(TimeCount::TensDigit(45, true), 4);
    EXPECT_EQ(TimeCount::UnitsDigit(45, true), 45);  // the digit shows its last decimal: 5
    EXPECT_EQ(TimeCount::TensDigit(9, true), 0);
    EXPECT_EQ(TimeCount::UnitsDigit(9, true), 9);
}

class RunClockTest : public InterfaceTest {};

TEST_F(RunClockTest, GasCountdownKeepsCountingWhileFrozenAndGrantsOneRefill) {
    // Starts false so that the grant at the end of the countdown can be seen.
    GameSettings::freeGas() = false;
    gui->GasOut(3);
    TimeCount* c = gui->GasFill->timeCount.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(kv::Time::timeScale(), 0.f);
    Tick();
    EXPECT_TRUE(c->sec);
    TimeCountDigitInst* units = c->timeCountDigit[1].get();
    TickSeconds(1.05f);
    // The unit digit flips from 2 to 1 within a quarter second of real time.
    TickSeconds(0.3f);
    // Equal previous and next digits, with the second face hidden, mean that the flip has finished
    // and is not caught halfway.
    EXPECT_EQ(units->previousDigit, units->nextDigit);
    EXPECT_EQ(units->FaceDigit(0), 1);
    EXPECT_FALSE(units->FaceShown(1));
    TickSeconds(2);
    EXPECT_TRUE(c->finished);
    EXPECT_TRUE(GameSettings::freeGas());
    // Taking the grant back by hand and waiting another second shows that a finished countdown
    // does not grant again.
    GameSettings::freeGas() = false;
    TickSeconds(1);
    EXPECT_FALSE(GameSettings::freeGas());  // once only
    EXPECT_EQ(units->FaceDigit(0), 0);
    EXPECT_EQ(c->timeCountDigit[0]->FaceDigit(0), 0);
}

TEST_F(RunClockTest, CountdownShowsMinutesAboveAMinute) {
    gui->GasOut(75);
    TimeCount* c = gui->GasFill->timeCount.get();
    Tick(2);
    EXPECT_FALSE(c->sec);
    EXPECT_EQ(c->timeUnitText->text(), "Minutes");
    EXPECT_EQ(c->timeCountDigit[0]->FaceDigit(0), 0);
    EXPECT_EQ(c->timeCountDigit[1]->FaceDigit(0), 1);
    // About 45 s remain, which is under a minute, so the display changes to seconds with a tens
    // digit of 4. The unit text is compared exactly as the game spells it.
    TickSeconds(30);
    EXPECT_EQ(c->timeUnitText->text(), "Secunds");
    EXPECT_EQ(c->timeCountDigit[0]->nextDigit, 4);
}

TEST_F(RunClockTest, TotalTimeCountsFromTheClocksCreationInWholeSecondBuckets) {
    // Two running clocks would both add to the same stored total, so the level's own clock is
    // switched off.
    TimeManager::instance()->set_enabled(false);  // the level's own clock
    TickSeconds(100);                             // time spent before this clock existed
    kv::SceneObject* o = engine->CreateObject("Clock");
    auto* clock = o->AddComponent<TimeManager>();
    TimeManager::SetInstance(clock);
    float before = clock->TotalTimeSpendedInInapp;
    // A quarter second updates deltaTime but does not yet reach the total. After four more ticks
    // the gathered 5 * 0.25 = 1.25 s is added and stored with its fraction; the 100 s from before
    // must not appear.
    Tick(1, 0.25f);
    EXPECT_NEAR(clock->deltaTime, 0.25f, 1e-4f);
    EXPECT_EQ(clock->TotalTimeSpendedInInapp, before);
    Tick(4, 0.25f);
    EXPECT_NEAR(clock->TotalTimeSpendedInInapp, before + 1.25f, 1e-3f);
    EXPECT_NEAR(kv::PrefsStore::Instance().GetFloat(TimeManager::TotalTimeKey, 0), before + 1.25f, 1e-3f);
    // Destroying the clock must not add the same time to the stored total a second time.
    engine->Destroy(o);
    Tick();
    EXPECT_NEAR(kv::PrefsStore::Instance().GetFloat(TimeManager::TotalTimeKey, 0), before + 1.25f, 1e-3f);
}

TEST_F(RunClockTest, ExperiencedPlayerSwitchShowsFromTwentyRuns) {
    // The two cases sit on either side of the limit: 19 runs hide the object and 20 leave it
    // shown. A new object is made for each, and the tick lets the component act before the state
    // is read.
    for (auto [games, shown] : {std::pair{19, false}, std::pair{20, true}}) {
        GameSettings::totalGames() = games;
        kv::SceneObject* o = engine->CreateObject("Veteran");
        o->AddComponent<TotalGamesTimer>();
        Tick();
        EXPECT_EQ(o->activeSelf(), shown) << games;
    }
}

TEST_F(RunClockTest, TheGasWindowOffersAFreeTankOnceTheWaitIsOver) {
    GameSettings::freeGas() = false;
    gui->GasOut(2);
    kv::SceneObject* window = &gui->GasFill->gameObject();
    kv::Transform* free = window->transform().Find("Free");
    kv::Transform* paid = window->transform().Find("ForCash");
    ASSERT_TRUE(free && paid);
    Tick();
    EXPECT_FALSE(free->gameObject().activeSelf());
    EXPECT_TRUE(paid->gameObject().activeSelf());
    // 2.2 s is just past the 2 s wait, so the free offer must have replaced the paid one; the two
    // are never shown together in these checks.
    TickSeconds(2.2f);
    EXPECT_TRUE(free->gameObject().activeSelf());
    EXPECT_FALSE(paid->gameObject().activeSelf());
}
