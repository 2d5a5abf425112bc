#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/profile/DateTime.h"

namespace {

class DateTimeTest : public ::testing::Test {
  protected:
    void TearDown() override { ResetWallClock(); }
};

TEST_F(DateTimeTest, SentinelAndTimesWithoutKind) {
    EXPECT_EQ(DateTime::Sentinel().ToStoredText(), "625136005230000000");
    auto back = DateTime::FromStoredText("625136005230000000");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, DateTime::Sentinel());
    EXPECT_EQ(back->year(), 1981);
    EXPECT_EQ(back->month(), 12);
    EXPECT_EQ(back->day(), 24);
    EXPECT_EQ(back->hour(), 1);
    EXPECT_EQ(back->minute(), 2);
    EXPECT_EQ(back->second(), 3);

    auto origin = DateTime::FromStoredText("0");
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->year(), 1);
    EXPECT_EQ(origin->kind, DateTimeKind::Unspecified);
    EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59).ToBinary() + 9'999'999, DateTime::MaxTicks);
}

TEST_F(DateTimeTest, LocalTimeIsStoredAsUtcWithTheTopBit) {
    // 2024-01-01 01:00 local one hour east of UTC is 2024-01-01 00:00 UTC.
    SetWallClock(FixedWallClock(DateTime::FromCivil(2024, 1, 1, 1, 0, 0, DateTimeKind::Local), 60));
    DateTime now = DateTime::Now();
    EXPECT_EQ(now.kind, DateTimeKind::Local);
    EXPECT_EQ(now.ToStoredText(), "-8584975396854775808");
    auto back = DateTime::FromStoredText("-8584975396854775808");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, now);

    // Read in another zone, the same moment shows that zone's wall time.
    SetWallClock(FixedWallClock(DateTime::FromCivil(2024, 1, 1, 0, 0, 0, DateTimeKind::Local), -300));
    back = DateTime::FromStoredText("-8584975396854775808");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->day(), 31);
    EXPECT_EQ(back->hour(), 19);

    EXPECT_EQ(DateTime::Today(), DateTime::FromCivil(2024, 1, 1, 0, 0, 0, DateTimeKind::Local));
}

// Both ends of the calendar, for each kind, read in zones on either side of UTC: the last tick
// is kept and the next refused, and a local time pushed past an end by its zone stops there.
TEST_F(DateTimeTest, EndsOfTheCalendarAreKeptOrRefused) {
    constexpr int64_t kLocal = INT64_MIN;  // the top bit
    constexpr int64_t kUtc = int64_t(1) << 62;
    constexpr int64_t kMax = DateTime::MaxTicks;
    struct Row {
        int64_t stored;
        int offsetMinutes;
        bool ok;
        int64_t ticks;
        DateTimeKind kind;
    } rows[] = {
        {0, 0, true, 0, DateTimeKind::Unspecified},
        {kMax, 0, true, kMax, DateTimeKind::Unspecified},
        {kMax + 1, 0, false, 0, {}},
        {kUtc, 0, true, 0, DateTimeKind::Utc},
        {kUtc + kMax, 0, true, kMax, DateTimeKind::Utc},
        {kUtc + kMax + 1, 0, false, 0, {}},
        {kLocal, 60, true, 60 * 60 * DateTime::TicksPerSecond, DateTimeKind::Local},
        {kLocal, -300, true, 0, DateTimeKind::Local},  // before the first tick: the first
        {kLocal + kMax, -300, true, kMax - 300 * 60 * DateTime::TicksPerSecond, DateTimeKind::Local},
        {kLocal + kMax, 60, true, kMax, DateTimeKind::Local},  // after the last tick: the last
        {kLocal + kMax + 1, 0, false, 0, {}},
    };
    for (const Row& r : rows) {
        SetWallClock(
            FixedWallClock(DateTime::FromCivil(2024, 1, 1, 0, 0, 0, DateTimeKind::Local), r.offsetMinutes));
        auto d = DateTime::FromStoredText(std::to_string(r.stored));
        ASSERT_EQ(d.has_value(), r.ok) << r.stored;
        if (!d) continue;
        EXPECT_EQ(d->ticks, r.ticks) << r.stored << " at " << r.offsetMinutes;
        EXPECT_EQ(d->kind, r.kind) << r.stored;
    }
    // Written back, a local time at either end stays inside the calendar too.
    SetWallClock(FixedWallClock(DateTime::FromCivil(2024, 1, 1, 0, 0, 0, DateTimeKind::Local), 60));
    EXPECT_EQ((DateTime{0, DateTimeKind::Local}.ToBinary()), kLocal);
    SetWallClock(FixedWallClock(DateTime::FromCivil(2024, 1, 1, 0, 0, 0, DateTimeKind::Local), -300));
    EXPECT_EQ((DateTime{kMax, DateTimeKind::Local}.ToBinary()), kLocal + kMax);
}

TEST_F(DateTimeTest, RefusesTextThatIsNotAStoredDate) {
    for (const char* bad :
         {"", " 1", "1 ", "+1", "0x10", "1.5", "abc", "99999999999999999999", "3155378976000000000"})
        EXPECT_FALSE(DateTime::FromStoredText(bad)) << '"' << bad << '"';
}

}  // namespace
