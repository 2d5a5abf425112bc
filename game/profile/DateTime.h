// The profile's date-time and its stored form.
//
// A DateTime counts 100-nanosecond ticks since 0001-01-01 00:00:00 in its own calendar, with a
// kind: without kind (a plain calendar moment), UTC, or local wall time. Stored as text, it is the
// decimal form of a signed 64-bit number: the ticks in the low 62 bits; a local time keeps its
// UTC ticks there and sets the top bit, so its stored number is negative; a UTC time sets bit 62.
// Reading a local time converts it back with the time zone in force at that moment.
//
// "Now" and the time zone come from a wall clock that tests replace (SetWallClock), so date logic
// runs against dates the test chooses.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerHour = 3600 * TicksPerSecond;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Unspecified);
    // 1981-12-24 01:02:03 without kind: the moment long past that stands for "never".
    static DateTime Sentinel() { return FromCivil(1981, 12, 24, 1, 2, 3); }

    // The current local time and today's local midnight, from the wall clock.
    static DateTime Now();
    static DateTime Today();

    // The midnight that starts this date-time's day, same kind.
    DateTime Date() const { return {ticks - ticks % TicksPerDay, kind}; }

    int year() const;
    int month() const;
    int day() const;
    int hour() const { return int(ticks % TicksPerDay / TicksPerHour); }
    int minute() const { return int(ticks % TicksPerHour / (60 * TicksPerSecond)); }
    int second() const { return int(ticks % (60 * TicksPerSecond) / TicksPerSecond); }

    // The signed 64-bit number that is stored, and back. FromBinary refuses numbers whose ticks lie
    // outside the calendar.
    int64_t ToBinary() const;
    static std::optional<DateTime> FromBinary(int64_t binary);
    std::string ToStoredText() const { return std::to_string(ToBinary()); }
    // Refuses anything but a whole decimal number with valid ticks.
    static std::optional<DateTime> FromStoredText(std::string_view text);

    bool operator==(const DateTime&) const = default;
};

// Elapsed ticks from b to a; kinds are not converted (as the profile's date arithmetic expects).
inline int64_t operator-(const DateTime& a, const DateTime& b) {
    return a.ticks - b.ticks;
}

// The wall clock: current UTC ticks, and the local offset from UTC (in ticks) at a UTC moment.
struct WallClock {
    std::function<int64_t()> utcNowTicks;
    std::function<int64_t(int64_t utcTicks)> utcOffsetTicks;
};
void SetWallClock(WallClock clock);
// Back to the system clock and time zone.
void ResetWallClock();
// A clock that stands at a local moment in a zone with a fixed offset, for tests.
WallClock FixedWallClock(DateTime localNow, int offsetMinutes);
