/*
 * Turns calendar dates into tick counts and back, and packs ticks and kind into one stored 64-bit
 * number. Calendar work goes through day numbers counted from 0001-01-01; local times also need
 * the zone offset, which comes from a single replaceable clock shared by Now(), ToBinary() and
 * FromBinary(). Replacing that clock therefore changes how stored local times are read as well as
 * what the current time is.
 */
#include "game/profile/DateTime.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace {

constexpr uint64_t kLocalBit = uint64_t(1) << 63;
constexpr uint64_t kUtcBit = uint64_t(1) << 62;
// MaxTicks is below bit 62, so valid ticks never touch the two flag bits.
constexpr uint64_t kTicksMask = kUtcBit - 1;

// Days from 0001-01-01 in the proleptic Gregorian calendar (after H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years start in March here, which puts the leap day last: January and February count to the
    // year before. 1970-01-01 becomes year 1969, day 306, and comes out as 719162.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468 + 719162;  // 719162 = days from 0001-01-01 to 1970-01-01
}

struct Civil {
    int64_t y;
    unsigned m, d;
};
// The inverse of DaysFromCivil(): 719162 gives 1970-01-01. Months are March-based (mp 0 is March,
// 10 is January) until the last steps turn them back.
Civil CivilFromDays(int64_t days) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int64_t(yoe) + era * 400 + (m <= 2), m, d};
}

constexpr int64_t kUnixEpochTicks = 719162LL * DateTime::TicksPerDay;

WallClock SystemClock() {
    return {[] {
                auto since = std::chrono::system_clock::now().time_since_epoch();
                return kUnixEpochTicks +
                       std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
            },
            [](int64_t utcTicks) {
                std::time_t t = std::time_t((utcTicks - kUnixEpochTicks) / DateTime::TicksPerSecond);
                std::tm tm{};
                // A moment the C library cannot convert is taken as UTC.
                if (!localtime_r(&t, &tm)) return int64_t(0);
                return int64_t(tm.tm_gmtoff) * DateTime::TicksPerSecond;
            }};
}

WallClock& Clock() {
    static WallClock clock = SystemClock();
    return clock;
}

// Keeps an offset applied near either end of the calendar from leaving it.
int64_t ClampTicks(int64_t t) {
    return t < 0 ? 0 : t > DateTime::MaxTicks ? DateTime::MaxTicks : t;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
    return {days * TicksPerDay + (int64_t(hour) * 3600 + minute * 60 + second) * TicksPerSecond, kind};
}

DateTime DateTime::Now() {
    int64_t utc = Clock().utcNowTicks();
    return {ClampTicks(utc + Clock().utcOffsetTicks(utc)), DateTimeKind::Local};
}

DateTime DateTime::Today() {
    return Now().Date();
}

int DateTime::year() const {
    return int(CivilFromDays(ticks / TicksPerDay).y);
}
int DateTime::month() const {
    return int(CivilFromDays(ticks / TicksPerDay).m);
}
int DateTime::day() const {
    return int(CivilFromDays(ticks / TicksPerDay).d);
}

int64_t DateTime::ToBinary() const {
    switch (kind) {
        case DateTimeKind::Local: {
            // Local times keep the UTC moment, so that a change of zone does not move them.
            // The offset is that of the local moment itself, found from an estimate of its UTC.
            int64_t offset = Clock().utcOffsetTicks(ticks - Clock().utcOffsetTicks(ticks));
            uint64_t utc = uint64_t(ClampTicks(ticks - offset));
            return int64_t(utc | kLocalBit);
        }
        case DateTimeKind::Utc:
            return int64_t(uint64_t(ticks) | kUtcBit);
        default:
            return ticks;
    }
}

std::optional<DateTime> DateTime::FromBinary(int64_t binary) {
    uint64_t bits = uint64_t(binary);
    int64_t t = int64_t(bits & kTicksMask);
    // A number such as -1 leaves 2^62 - 1 here, above MaxTicks, and is refused.
    if (t > MaxTicks) return std::nullopt;
    if (bits & kLocalBit) return DateTime{ClampTicks(t + Clock().utcOffsetTicks(t)), DateTimeKind::Local};
    if (bits & kUtcBit) return DateTime{t, DateTimeKind::Utc};
    return DateTime{t, DateTimeKind::Unspecified};
}

std::optional<DateTime> DateTime::FromStoredText(std::string_view text) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // Overflow sets ec, and trailing characters leave p short of end; a leading space or plus sign
    // fails too.
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return FromBinary(v);
}

void SetWallClock(WallClock clock) {
    Clock() = std::move(clock);
}
void ResetWallClock() {
    Clock() = SystemClock();
}

WallClock FixedWallClock(DateTime localNow, int offsetMinutes) {
    int64_t offset = int64_t(offsetMinutes) * 60 * DateTime::TicksPerSecond;
    // Noon at an offset of 60 minutes is held as 11:00 UTC, and Now() adds the hour back. The kind
    // of localNow is ignored.
    int64_t utc = localNow.ticks - offset;
    return {[utc] { return utc; }, [offset](int64_t) { return offset; }};
}
