#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/player/PlayerManager.h"
#include "game/profile/Keys.h"
#include "game/profile/ProfileFixture.h"
#include "game/profile/SingleEvent.h"

namespace {

using GS = GameSettings;

// A level scene with the run's player manager in it, so the keys counter can read its wrecks.
struct LevelScene {
    kv::Engine engine;
    PlayerManager* player = engine.CreateObject("player")->AddComponent<PlayerManager>();
};

TEST_F(ProfileTest, KeysCounterFirstUseLoadsItsOwnCopy) {
    EXPECT_EQ(GS::health(), 2);
    EXPECT_EQ(Keys::Count(), 4);  // the counter's default replaces the profile's count
    EXPECT_EQ(GS::health(), 4);
}

TEST_F(ProfileTest, UsedPacksStayUsedAfterOnlyTheProfileIsSaved) {
    Keys::Count();
    GS::health(1);  // spent in a run through the repair button
    GS::Save();
    Relaunch();
    EXPECT_EQ(Keys::Count(), 1);

    Keys::keysCount(6);  // bought, and saved through the keys counter alone
    Keys::Save();
    Flush();
    Relaunch();
    EXPECT_EQ(GS::health(), 6);
    EXPECT_EQ(Keys::Count(), 6);
}

TEST_F(ProfileTest, PacksSavedByTheProfileSurviveTheCountersFirstUse) {
    GS::health(9);  // filled up by a purchase before the keys counter was ever used
    GS::Save();
    Relaunch();
    EXPECT_EQ(Keys::Count(), 9);
}

TEST_F(ProfileTest, ContinuePriceRisesWithEachWreck) {
    LevelScene level;
    PlayerManager& run = *level.player;
    std::vector<int> needed;
    for (int wrecks = 1; wrecks <= 4; ++wrecks) {
        run.number_of_saveMeUsed = wrecks;
        needed.push_back(Keys::Needed());
    }
    EXPECT_EQ(needed, (std::vector<int>{1, 2, 3, 3}));

    Keys::keysCount(2);
    run.number_of_saveMeUsed = 3;
    EXPECT_EQ(Keys::Use(), -1);
    EXPECT_EQ(Keys::Count(), 2);
    run.number_of_saveMeUsed = 2;
    EXPECT_EQ(Keys::Use(), 0);
    Flush();
    Relaunch();
    EXPECT_EQ(Keys::Count(), 0);
}

TEST_F(ProfileTest, BoughtPacksAreSavedAtOnceAndMarkAPayingPlayer) {
    Keys::Count();
    EXPECT_EQ(Keys::Buy(25), 1);
    Relaunch();  // no flush: the purchase itself is a save point
    EXPECT_EQ(Keys::Count(), 29);
    EXPECT_TRUE(GS::IsPaidUser());
}

TEST_F(ProfileTest, OneShotEventIsMarkedDoneOnTheFirstLaunch) {
    SingleEvent reward("rwrdfinl", "7");
    EXPECT_FALSE(reward.firstTime());
    EXPECT_EQ(Store().GetString("rwrdfinl", ""), "7");
    Flush();
    Relaunch();
    EXPECT_FALSE(reward.firstTime());

    // A new id fires once more for a returning player.
    SingleEvent changed("rwrdfinl", "8");
    EXPECT_TRUE(changed.firstTime());
    changed.Consume();
    EXPECT_FALSE(changed.firstTime());
}

TEST_F(ProfileTest, DailyEventComesBackFrom23OClock) {
    SingleEventPerDay daily("free_cash0");
    EXPECT_EQ(daily.key(),
              "ltSEPD"
              "free_cash0");
    EXPECT_EQ(daily.lastTime(), DateTime::Sentinel());
    EXPECT_TRUE(daily.Available());

    daily.Consume();  // at 08:00 on 2026-03-14
    EXPECT_EQ(daily.lastTime(), DateTime::FromCivil(2026, 3, 14, 0, 0, 0, DateTimeKind::Local));
    struct Case {
        int hour, minute;
        bool available;
    };
    for (Case c : {Case{8, 1, false}, Case{22, 59, false}, Case{23, 1, true}}) {
        SetNow(DateTime::FromCivil(2026, 3, 14, c.hour, c.minute, 0, DateTimeKind::Local), 60);
        EXPECT_EQ(daily.Available(), c.available) << c.hour << ":" << c.minute;
    }

    Store().SetString(daily.key(), "not a date");
    EXPECT_TRUE(daily.Available());
    EXPECT_EQ(kv::Log::WarningCount(), 1);
}

}  // namespace
