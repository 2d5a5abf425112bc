/*
 * Runs ParseOptions inside the test process on made-up command lines, without starting the game. A
 * small helper puts the program name in front and passes on the result, the filled Options and the
 * error text. Accepted lines are checked by the fields they set, refused ones by a piece of text
 * the error must hold. The accepted limits and the refused values just past them together pin down
 * each range, so a changed limit needs both tests changed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/Options.h"

namespace {
// The list is taken by value, so adding the program name leaves the caller's copy alone. No null
// pointer follows the last argument; the count alone marks the end.
bool Parse(std::vector<const char*> args, Options& o, std::string& err) {
    args.insert(args.begin(), "korvane");
    return ParseOptions(int(args.size()), args.data(), o, err);
}
}  // namespace

TEST(Options, ReadsEveryFlag) {
    Options o;
    std::string err;
    ASSERT_TRUE(
        Parse({"--headless",     "--autoplay", "--seed",       "42",      "--frames",       "100",
               "--seconds",      "2.5",        "--fixed-dt",   "0.02",    "--level",        "career:1",
               "--data-dir",     "/tmp/x",     "--screenshot", "a.png",   "--at-frame",     "7",
               "--summary-json", "s.json",     "--size",       "640x360", "--record-audio", "r.wav",
               "--controls",     "swipe"},
              o, err))
        << err;
    EXPECT_TRUE(o.headless && o.autoplay);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.frames, 100);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.02f);
    EXPECT_EQ(o.level, "career:1");
    EXPECT_EQ(o.atFrame, 7);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.recordAudio, "r.wav");
    EXPECT_EQ(o.controls, "swipe");
}

TEST(Options, TakesTheEdgesOfEachRange) {
    Options o;
    std::string err;
    ASSERT_TRUE(Parse({"--seconds", "0", "--fixed-dt", "0.0001", "--frames", "1000000000"}, o, err)) << err;
    EXPECT_EQ(o.seconds, 0);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.0001f);
    // Parses into the same Options again, so the upper limits must replace the values just read.
    // The seed is 2^64 - 1, the largest a 64-bit unsigned number holds; one more is refused in the
    // test below.
    ASSERT_TRUE(
        Parse({"--seconds", "10000000", "--fixed-dt", "0.25", "--seed", "18446744073709551615"}, o, err))
        << err;
    EXPECT_EQ(o.seconds, 1e7);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.25f);
}

TEST(Options, RefusesBadFlagsNamingThem) {
    struct {
        std::vector<const char*> args;
        // Text the error must contain: the flag, the bad value, or another flag involved, as when
        // --at-frame comes without --screenshot.
        const char* mention;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "x1"}, "x1"},
        {{"--frames", "-3"}, "--frames"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--level", "endless:7"}, "endless:7"},
        {{"--controls", "tilt"}, "tilt"},
        {{"--seconds", "abc"}, "abc"},
        {{"--at-frame", "3"}, "--screenshot"},
        {{"--size", "10x10"}, "--size"},
        // Numbers no run can end on, and numbers with something after them.
        {{"--seconds", "inf"}, "inf"},
        {{"--seconds", "nan"}, "nan"},
        {{"--seconds", "1e308"}, "1e308"},
        {{"--seconds", "10000001"}, "--seconds"},
        {{"--seconds", " 5"}, "--seconds"},
        {{"--seconds", "5s"}, "5s"},
        {{"--seconds", "0x1p3"}, "0x1p3"},
        {{"--fixed-dt", "1e-40"}, "1e-40"},
        {{"--fixed-dt", "1e-300"}, "1e-300"},
        {{"--fixed-dt", "0.25000001"}, "--fixed-dt"},
        {{"--fixed-dt", "-0.01"}, "--fixed-dt"},
        {{"--frames", "1000000001"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "10 "}, "--frames"},
        {{"--seed", "-1"}, "-1"},
        {{"--replay", "r.kvreplay", "--autoplay"}, "--replay cannot be used with --autoplay"},
        {{"--replay", "r.kvreplay", "--seed", "3"}, "--seed"},
        {{"--replay", "r.kvreplay", "--seconds", "3"}, "--seconds"},
        {{"--replay", ""}, "--replay needs a file name"},
        {{"--record"}, "--record needs a value"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--size", "640x360x"}, "--size"},
        {{"--screenshot", "a.png", "--at-frame", "2e3"}, "--at-frame"},
    };
    // Fresh Options and error text for each row keep an earlier message from satisfying a later
    // one. The row 0.25000001 needs the range check to come before narrowing to float, since as a
    // float it rounds to exactly 0.25, which is allowed.
    for (auto& c : cases) {
        Options o;
        std::string err;
        EXPECT_FALSE(Parse(c.args, o, err)) << c.args[0];
        EXPECT_NE(err.find(c.mention), std::string::npos) << err;
    }
}
