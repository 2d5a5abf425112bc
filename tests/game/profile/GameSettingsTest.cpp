/*
 * Checks that profile values survive a save and a restart, and that odd stored numbers, ties and
 * resets end in the right state. A table of key families drives the main round trip: an entry
 * writes through the profile, the store is flushed and reopened, and both the profile's reader and
 * the raw key are compared. The other tests act on GameSettings and then look at its getters, at
 * Store(), or at what is left after Relaunch(), which drops unsaved changes. GameSettings and the
 * store are shared by the whole process, so a test depends on the fixture's fresh folder and
 * restart.
 */
#include <climits>
#include <functional>

#include "game/profile/GameSettings.h"
#include "game/profile/Keys.h"
#include "game/profile/ProfileFixture.h"
#include "prefs/SyncCounter.h"

namespace {

// Selects the typed getter for the raw stored value: an int must match exactly, a float is
// compared with float tolerance.
enum class Type { Int, Float };

// One stored key family: its key, type and default, how the game changes it and reads it back.
struct KeyFamily {
    // The exact name in the store, with its spaces and spelling. If the profile starts to use
    // another name, the HasKey check of that row fails.
    const char* key;
    Type type;
    double defaultValue;  // what the game reads on a fresh install
    // Must differ from defaultValue, or the read after the restart could not tell a stored value
    // from a default. That is why vibration, which starts at 1, is changed to 0.
    double newValue;
    // Some entries ignore the argument because the operation has a fixed result: BuyGas() always
    // leaves 0 and getNext() takes a level from 0 to 1. For those, newValue has to state that
    // result.
    std::function<void(double)> write;  // changes the value through the profile's own operations
    std::function<double()> read;
};

using GS = GameSettings;

// Building the table neither reads nor changes the profile: the lambdas run later, when the test
// calls write and read.
std::vector<KeyFamily> Families() {
    // Adds a Save() after a setter that by itself changes only memory. The setter is copied into
    // the returned lambda, because the argument is gone by the time the table is used.
    auto saved = [](auto fn) { return [fn](double v) { fn(v), GS::Save(); }; };
    return {
        {"totalScore", Type::Int, 0, 1234, saved([](double v) { GS::Cash(int(v)); }),
         [] { return GS::Cash(); }},
        {"gas", Type::Float, 1.0, 0.25, saved([](double v) { GS::gas(float(v)); }), [] { return GS::gas(); }},
        {"nitro", Type::Int, 5, 7, saved([](double v) { GS::nitro(int(v)); }), [] { return GS::nitro(); }},
        {"health", Type::Int, 2, 3, saved([](double v) { GS::health(int(v)); }), [] { return GS::health(); }},
        {"shield", Type::Int, 1, 4, saved([](double v) { GS::shield(int(v)); }), [] { return GS::shield(); }},
        {"time_shift", Type::Int, 0, 2, saved([](double v) { GS::time_shift(int(v)); }),
         [] { return GS::time_shift(); }},
        {"DoublePack", Type::Int, 0, 1, saved([](double v) { GS::doublePack() = int(v); }),
         [] { return GS::doublePack(); }},
        {"totalGames", Type::Int, 0, 9, saved([](double v) { GS::totalGames() = int(v); }),
         [] { return GS::totalGames(); }},
        {"swipe", Type::Int, 0, 1, saved([](double v) { GS::swipe() = int(v); }), [] { return GS::swipe(); }},
        {"vibration", Type::Int, 1, 0, saved([](double v) { GS::vibration() = v == 1; }),
         [] { return GS::vibration() ? 1 : 0; }},
        {"fbscore", Type::Int, 0, 3, saved([](double v) { GS::fbscore() = int(v); }),
         [] { return GS::fbscore(); }},
        {"startbought", Type::Int, 0, 1, saved([](double v) { GS::startBought() = int(v); }),
         [] { return GS::startBought(); }},
        {"great", Type::Int, 0, 1, saved([](double v) { GS::GreatBought() = int(v); }),
         [] { return GS::GreatBought(); }},
        {"lastShareGameCount", Type::Int, -1, 4, saved([](double v) { GS::lastShareGameCount() = int(v); }),
         [] { return GS::lastShareGameCount(); }},
        {"KM", Type::Int, 0, 1, [](double v) { GS::IsKM() = v == 1, GS::SaveIsKM(); },
         [] { return GS::IsKM() ? 1 : 0; }},
        {"phantom", Type::Int, 0, 1, [](double v) { GS::phantom() = int(v), GS::saveMyster(); },
         [] { return GS::phantom(); }},
        {"phantomON", Type::Int, 0, 1, [](double v) { GS::phantomON() = int(v), GS::saveMyster(); },
         [] { return GS::phantomON(); }},
        {"tooth", Type::Int, 0, 1, [](double v) { GS::tooth() = int(v), GS::saveMyster(); },
         [] { return GS::tooth(); }},
        {"toothON", Type::Int, 0, 1, [](double v) { GS::toothON() = int(v), GS::saveMyster(); },
         [] { return GS::toothON(); }},
        {"likeASir", Type::Int, 0, 1, [](double v) { GS::likeASir() = int(v), GS::saveMyster(); },
         [] { return GS::likeASir(); }},
        {"likeASirON", Type::Int, 0, 1, [](double v) { GS::likeASirON() = int(v), GS::saveMyster(); },
         [] { return GS::likeASirON(); }},
        {"postedus1", Type::Int, 0, 1, [](double v) { GS::korvane_fanpage_liked(int(v)); },
         [] { return GS::korvane_fanpage_liked(); }},
        {"pellam1", Type::Int, 0, 1, [](double v) { GS::pellam_fanpage_liked(int(v)); },
         [] { return GS::pellam_fanpage_liked(); }},
        {"speedRecord", Type::Float, 0, 88.5, [](double v) { GS::speed() = float(v), GS::NewSpeed(); },
         [] {
             // The record is read only after NewSpeed() has run, so the value compared is the one
             // that call leaves: 0 on a fresh profile, 88.5 after the restart.
             GS::NewSpeed();
             return GS::speedRecord();
         }},
        {"leaderBoard_score0", Type::Int, 0, 777, [](double v) { GS::NewScore(int(v)); },
         [] {
             // Reloads the table first, so that the first place is compared with what the store
             // holds and not with an older copy in memory.
             GS::LoadLeaderBoards();
             return GS::leaderBoard_score()[0];
         }},
        {"ledstarall", Type::Int, 0, 4, [](double v) { GS::Stars_BestScore(int(v)); },
         [] { return GS::Stars_BestScore(); }},
        {"buyed", Type::Int, 0, 1, [](double v) { GS::IsPaidUser(v == 1); },
         [] { return GS::IsPaidUser() ? 1 : 0; }},
        {"planeDefeatNumber2", Type::Int, 0, 2, [](double v) { GS::planeDefeatNumber(int(v)); },
         [] { return GS::planeDefeatNumber(); }},
        {"restartedTimerFroGas", Type::Int, 1, 0, [](double) { GS::BuyGas(); },
         [] { return GS::IsGasRestartedTimerPreff() ? 1 : 0; }},
        {"NITRO CAPACITYabilities", Type::Int, 0, 1,
         [](double) { GS::abilities()[GS::NitroCapacityAbility].getNext(); },
         [] { return GS::abilities()[GS::NitroCapacityAbility].level; }},
        {"GOLD MULTIPLIERabilities", Type::Int, 0, 1,
         [](double) { GS::abilities()[GS::GoldMultiplierAbility].getNext(); },
         [] { return GS::abilities()[GS::GoldMultiplierAbility].level; }},
        {"Carpaint7", Type::Int, 0, 3, [](double v) { GS::saveCarpaint(7, int(v)); },
         [] { return GS::loadCarpaint(7); }},
        {"Neon7", Type::Int, 0, 2, [](double v) { GS::saveNeon(7, int(v)); }, [] { return GS::loadNeon(7); }},
        {"Rims7", Type::Int, 0, 5, [](double v) { GS::saveRims(7, int(v)); }, [] { return GS::loadRims(7); }},
        {"SpoilerFront7", Type::Int, 0, 1, [](double v) { GS::saveFrontSpoiler(7, int(v)); },
         [] { return GS::loadFrontSpoiler(7); }},
        {"SpoilerRear7", Type::Int, 0, 2, [](double v) { GS::saveRearSpoiler(7, int(v)); },
         [] { return GS::loadRearSpoiler(7); }},
    };
}

// The families run one after another on the same profile. A row's default is therefore read after
// all earlier rows were saved, and a write that spilled into another key shows up there as a wrong
// default.
TEST_F(ProfileTest, EveryKeyFamilyRoundTripsWithItsTypeAndDefault) {
    for (const KeyFamily& f : Families()) {
        SCOPED_TRACE(f.key);
        EXPECT_DOUBLE_EQ(f.read(), f.defaultValue);
        f.write(f.newValue);
        // Relaunch() closes the store without saving, so writes that are still pending must reach
        // the file first.
        Flush();
        Relaunch();
        // The tolerance is for floats widened to double. The present ones, 0.25 and 88.5, are
        // exact in both types.
        EXPECT_NEAR(f.read(), f.newValue, 1e-6);
        // Ends the test at a missing key, since the typed reads below would then only return their
        // fallback.
        ASSERT_TRUE(Store().HasKey(f.key));
        switch (f.type) {
            case Type::Int:
                // The fallback -12345 is no family's value, so a getter that falls back cannot
                // pass for a match.
                EXPECT_EQ(Store().GetInt(f.key, -12345), int(f.newValue));
                break;
            case Type::Float:
                EXPECT_FLOAT_EQ(Store().GetFloat(f.key, -12345.f), float(f.newValue));
                break;
        }
    }
}

// SetUp has already made the first start, so the session count is 1 before the test does anything.
// The restart below raises it to 2, which turns the new user into a returning one.
TEST_F(ProfileTest, FreshInstallAndSecondLaunch) {
    EXPECT_EQ(GS::Number_of_sessions(), 1);
    EXPECT_TRUE(GS::NewUser());
    EXPECT_EQ(GS::Cash(), 0);
    EXPECT_FLOAT_EQ(GS::gas(), 1.0f);
    EXPECT_EQ(GS::nitro(), 5);
    EXPECT_EQ(GS::health(), 2);
    EXPECT_EQ(GS::shield(), 1);
    EXPECT_EQ(GS::time_shift(), 0);
    EXPECT_EQ(GS::swipe(), 0);
    EXPECT_TRUE(GS::vibration());
    EXPECT_FALSE(GS::IsKM());
    EXPECT_EQ(GS::UnitString(), "MPH");
    EXPECT_EQ(GS::currencyString(), "\u20ac");
    // With no fuel time stored yet, the getter gives the sentinel date.
    EXPECT_EQ(GS::GetLastTimeForGas(), DateTime::Sentinel());
    for (int i = 0; i < GS::leaderBoard_score_length; ++i) EXPECT_EQ(GS::leaderBoard_score()[size_t(i)], 0);

    Flush();
    Relaunch();
    EXPECT_EQ(GS::Number_of_sessions(), 2);
    EXPECT_TRUE(GS::ReturningUser());
}

TEST_F(ProfileTest, FreeGarageItemsAreOwnedAfterEveryStart) {
    const char* items[] = {"SpoilerPossesion1 FrontSpoiler 1", "SpoilerPossesion1 RearSpoiler 1",
                           "CarpaintPossesion3index1"};
    for (const char* k : items) EXPECT_EQ(Store().GetInt(k, 0), 1) << k;
    // Takes the items away behind the profile's back. The deletions are flushed as well, because
    // otherwise the restart would reopen a file that still has the keys and the last check would
    // prove nothing.
    for (const char* k : items) Store().DeleteKey(k);
    Flush();
    Relaunch();
    for (const char* k : items) EXPECT_EQ(Store().GetInt(k, 0), 1) << k;
}

TEST_F(ProfileTest, SaveIsASavePointAndSettersAloneAreNot) {
    GS::Cash(500);
    GS::nitro(9);
    GS::totalGames() = 3;
    GS::Save();
    // There is no Flush() before the relaunch, because it would write on behalf of Save() whatever
    // Save() had left pending.
    EXPECT_FALSE(Store().HasPendingWrites());
    GS::Cash(900);  // changed in memory only; the next Save would write it
    Relaunch();
    EXPECT_EQ(GS::Cash(), 500);
    EXPECT_EQ(GS::nitro(), 9);
    EXPECT_EQ(GS::totalGames(), 3);
}

// The floor at zero is checked on three routes: the setters, the loading of stored values at a
// start, and AddCash() with a large negative amount.
TEST_F(ProfileTest, CountsAndCashNeverReadBelowZeroAndCashSaturates) {
    GS::Cash(-50);
    GS::health(-1);
    GS::shield(-3);
    EXPECT_EQ(GS::Cash(), 0);
    EXPECT_EQ(GS::health(), 0);
    EXPECT_EQ(GS::shield(), 0);

    // Negative values that reach the file come back as 0 too.
    Store().SetInt("totalScore", -70);
    // Written straight into the store, past the clamping setters, so only the next start can bring
    // the numbers back in range.
    Store().SetInt("nitro", -2);
    Flush();
    Relaunch();
    EXPECT_EQ(GS::Cash(), 0);
    EXPECT_EQ(GS::nitro(), 0);

    GS::Cash(INT_MAX - 5);
    // The true sum is 95 above INT_MAX. It has to stop at the limit, since an int that wrapped
    // around would turn a fortune into a debt.
    GS::AddCash(100);
    EXPECT_EQ(GS::Cash(), INT_MAX);
    // The amount lies outside the int range and must be added at full width. Cut to 32 bits it
    // would be -705,032,704 and leave 1,442,450,943 instead of 0.
    GS::AddCash(-5'000'000'000LL);
    EXPECT_EQ(GS::Cash(), 0);

    GS::score() = 2'000'000'000;
    GS::doublePack() = 1;
    // With the double pack the score counts twice: 2 x 2,000,000,000 is more than INT_MAX,
    // 2,147,483,647, so the result saturates, while 150 below gives a plain 300.
    EXPECT_EQ(GS::CashErnedForNewScore(), INT_MAX);
    GS::score() = 150;
    EXPECT_EQ(GS::CashErnedForNewScore(), 300);
}

TEST_F(ProfileTest, StoredValuesOutOfRangeReadBackInRange) {
    // What the profile holds after a start on a file that says otherwise (an old build, a hand edit).
    struct Row {
        const char* key;
        double stored;
        // Picks the raw setter, because gas is stored as a float and the counts as ints.
        bool isFloat;
        std::function<double()> read;
        double expected;
    } rows[] = {
        {"totalScore", -70, false, [] { return GS::Cash(); }, 0},
        {"nitro", -2, false, [] { return GS::nitro(); }, 0},
        {"health", -1, false, [] { return GS::health(); }, 0},
        {"shield", -3, false, [] { return GS::shield(); }, 0},
        {"gas", 7, true, [] { return GS::gas(); }, 1},
        {"gas", -3, true, [] { return GS::gas(); }, 0},
        {"gas", 1e30, true, [] { return GS::gas(); }, 1},
    };
    // Each row gets a restart of its own, so the three gas rows can reuse one key: a later row
    // overwrites what the earlier one stored.
    for (const Row& r : rows) {
        if (r.isFloat)
            Store().SetFloat(r.key, float(r.stored));
        else
            Store().SetInt(r.key, int(r.stored));
        Flush();
        Relaunch();
        // The expected values are exact limits, so no tolerance is needed: a gas of 7 or 1e30 ends
        // at 1, and -3 ends at 0.
        EXPECT_EQ(r.read(), r.expected) << r.key << " stored as " << r.stored;
    }
}

// Every save point of the profile reaches the disk, not only the kernel: each syncs the journal.
TEST_F(ProfileTest, ProfileSavePointsAreDurable) {
    // Installed before the relaunch, because the store that SetUp opened is not counted.
    kv::test::SyncCounter& syncs = kv::test::SyncCounter::Install();
    Relaunch();  // through the counting layer from here on
    struct Row {
        const char* what;
        std::function<void()> act;
    } rows[] = {
        {"Save", [] { GS::Cash(10), GS::Save(); }},
        {"saveScore", [] { GS::Cash(20), GS::saveScore(); }},
        {"saveMyster", [] { GS::phantom() = 1, GS::saveMyster(); }},
        {"BuyGas", [] { GS::gas(0), GS::BuyGas(); }},
        {"reset", [] { GS::reset(); }},
        {"Save after reset", [] { GS::Cash(30), GS::Save(); }},
    };
    // The rows run in order on one profile. The last one depends on the reset before it, to show
    // that saving stays durable once the store has been cleared.
    for (const Row& r : rows) {
        // Without this, a sync made by the previous row would satisfy the check for this one.
        syncs.Clear();
        r.act();
        EXPECT_FALSE(Store().HasPendingWrites()) << r.what;
        // Asks for at least one sync and not an exact number, since how often a commit syncs the
        // journal is up to the database.
        EXPECT_GE(syncs.Count(kv::test::SyncCounter::File::Journal), 1) << r.what;
    }
}

TEST_F(ProfileTest, SettersClampAsTheyPromise) {
    // The nitro limit comes from the ability's current value, 40 at level 0, and that is where the
    // 100 below is cut.
    EXPECT_EQ(GS::abilities()[GS::NitroCapacityAbility].currentVal(), 40);
    GS::nitro(100);
    EXPECT_EQ(GS::nitro(), 40);
    // Gas is kept between 0 and 1, so 1.5 stops at the top and -0.5 at the bottom.
    GS::gas(1.5f);
    EXPECT_FLOAT_EQ(GS::gas(), 1.0f);
    GS::gas(-0.5f);
    EXPECT_FLOAT_EQ(GS::gas(), 0.0f);
    GS::time_shift(-2);
    EXPECT_EQ(GS::time_shift(), -2);  // raw, as its getter promises
}

TEST_F(ProfileTest, RecordsCountTies) {
    GS::NewScore(100);
    EXPECT_TRUE(GS::NewScore(100));  // equal to the newest record: shifts
    EXPECT_EQ(GS::leaderBoard_score(), (std::array<int, 5>{100, 100, 0, 0, 0}));
    // 99 would fit in one of the empty places, but a score is compared with the first place only.
    // It becomes the current score and leaves the table alone.
    EXPECT_FALSE(GS::NewScore(99));
    EXPECT_FALSE(GS::isScoreRecord());
    EXPECT_EQ(GS::score(), 99);
    EXPECT_EQ(GS::leaderBoard_score(), (std::array<int, 5>{100, 100, 0, 0, 0}));
    // Each score beats the first place and pushes the others down. After 400 the table is 400,
    // 300, 200, 100, 100, and 500 then drops one of the two 100s off the end.
    for (int v : {200, 300, 400, 500}) GS::NewScore(v);
    EXPECT_EQ(GS::leaderBoard_score(), (std::array<int, 5>{500, 400, 300, 200, 100}));

    GS::speed() = 50;
    EXPECT_TRUE(GS::NewSpeed());
    EXPECT_TRUE(GS::NewSpeed());  // same speed again is a record
    GS::speed() = 49.9f;
    EXPECT_FALSE(GS::NewSpeed());
    EXPECT_FLOAT_EQ(GS::speedRecord(), 50);
}

TEST_F(ProfileTest, UnitsAndStoredOnlyValues) {
    GS::IsKM() = true;
    // The same raw 40 reads as 100.5 km/h or about 62.6 mph, factors of 2.5125 and 1.565928, so a
    // raw speed is in neither unit and has to be converted for display.
    EXPECT_FLOAT_EQ(GS::returnSpeedInUnits(40), 100.5f);
    EXPECT_EQ(GS::UnitString(), "km/h");
    GS::IsKM() = false;
    EXPECT_NEAR(GS::returnSpeedInUnits(40), 62.63712f, 1e-4);
    GS::currency() = Currencies::Dolar;
    EXPECT_EQ(GS::currencyString(), "$");

    GS::Stars_BestScore(3);
    GS::Stars_BestScore(2);  // not above the stored best: nothing written
    EXPECT_EQ(GS::Stars_BestScore(), 3);

    GS::ShowAdverts(false);
    EXPECT_FALSE(Store().HasKey("advertsonoff"));  // only a paying player's choice is kept
    EXPECT_TRUE(GS::ShowAdverts());
    GS::IsPaidUser(true);
    GS::ShowAdverts(false);
    EXPECT_EQ(Store().GetInt("advertsonoff", -1), 0);
    EXPECT_TRUE(GS::ShowAdverts());
}

TEST_F(ProfileTest, FuelTimes) {
    GS::SetLastTimeForGas();
    // The fixture holds the clock still, so both calls see the same moment and an exact comparison
    // works.
    EXPECT_EQ(GS::GetLastTimeForGas(), DateTime::Now());
    // The date is kept as the decimal text of a signed 64-bit number, which is why a set top bit
    // appears as a leading minus sign.
    EXPECT_EQ(Store().GetString("lastTimeForGas", "x")[0], '-');  // local kind: the top bit is set
    GS::gas(0);
    GS::SetOneFreeGas();
    EXPECT_TRUE(GS::freeGas());
    EXPECT_EQ(Store().GetString("lastTimeForGas", ""), "625136005230000000");
    // One purchase has several effects: the free refill is used up, the tank is full, and the
    // timer flag is cleared until SetGasRestartedTimerPreff() sets it again.
    GS::BuyGas();
    EXPECT_FALSE(GS::freeGas());
    EXPECT_FLOAT_EQ(GS::gas(), 1.0f);
    EXPECT_FALSE(GS::IsGasRestartedTimerPreff());
    GS::SetGasRestartedTimerPreff();
    EXPECT_TRUE(GS::IsGasRestartedTimerPreff());
}

TEST_F(ProfileTest, UnparsableStoredDateFallsBackToTheDefault) {
    // The texts fail in different ways: empty, a word, digits with letters after them, a number
    // too large for 64 bits, and one that fits in 64 bits but is still refused as a date.
    for (const char* bad : {"", "yesterday", "12abc", "99999999999999999999", "3155378976000000000"}) {
        Store().SetString("lastTimeForGas", bad);
        // Cleared on each turn, so the single warning expected below belongs to this text alone.
        kv::Log::ResetCounters();
        EXPECT_EQ(GS::GetLastTimeForGas(), DateTime::Sentinel()) << bad;
        EXPECT_EQ(kv::Log::WarningCount(), 1) << bad;
    }
}

TEST_F(ProfileTest, ResetClearsTheStoreAndTheProfileInMemory) {
    GS::Cash(5000);
    GS::health(9);
    GS::phantom() = 1;
    GS::saveMyster();
    GS::abilities()[0].getNext();
    GS::Save();
    // Brings the keys counter into use before the reset, so that a copy holding 9 exists. Health
    // reading 2 at the end shows that this copy did not come back.
    EXPECT_EQ(Keys::Count(), 9);

    GS::reset();
    EXPECT_EQ(GS::Cash(), 0);
    EXPECT_EQ(GS::phantom(), 0);
    EXPECT_EQ(GS::abilities()[0].level, 0);
    // The count is 1 and not 0, the same as after a first start.
    EXPECT_EQ(GS::Number_of_sessions(), 1);
    EXPECT_FALSE(Store().HasKey("totalScore"));
    // The next save writes fresh values, not the ones from before the reset.
    GS::Save();
    Relaunch();
    EXPECT_EQ(GS::Cash(), 0);
    EXPECT_EQ(GS::health(), 2);
    EXPECT_EQ(GS::phantom(), 0);
    // With 0 as the fallback, a missing key and a stored 0 both pass; only a level that outlived
    // the reset fails.
    EXPECT_EQ(Store().GetInt("SHIELD DURATIONabilities", 0), 0);
    EXPECT_EQ(Store().GetInt("SpoilerPossesion1 FrontSpoiler 1", 0), 1);

    // Saves after the reset each keep what they wrote: the reset clears the store once, not again
    // at every later save.
    GS::phantom() = 1;
    GS::saveMyster();
    GS::Cash(70);
    GS::Save();
    Relaunch();
    EXPECT_EQ(GS::phantom(), 1);
    EXPECT_EQ(GS::Cash(), 70);
}

}  // namespace
