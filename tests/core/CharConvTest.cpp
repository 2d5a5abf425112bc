// <charconv>'s floating-point forms, as the game's parsers rely on them. The web build runs the
// same table against its bridge (engine/core/StdLibBridge.h), where the C++ library lacks them.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

namespace {
struct ParseCase {
    const char* text;
    bool ok;
    double value;
    size_t used;  // characters taken
};

TEST(CharConv, ParsesDoublesAsTheStandardSays) {
    const ParseCase cases[] = {
        {"1.5", true, 1.5, 3}, {"-0.25x", true, -0.25, 5}, {"1e3", true, 1000, 3}, {"12abc", true, 12, 2},
        {"0x10", true, 0, 1},  {"", false, 0, 0},          {" 1", false, 0, 0},    {"+1", false, 0, 0},
        {"abc", false, 0, 0},  {".5", true, 0.5, 2},
    };
    for (const ParseCase& c : cases) {
        // The start value of -7 is no case's expected value, so a parse that wrote nothing, or
        // wrote on failure, shows up.
        double v = -7;
        auto r = std::from_chars(c.text, c.text + std::strlen(c.text), v, std::chars_format::general);
        EXPECT_EQ(r.ec == std::errc{}, c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
            // The end pointer marks the first character not taken: "-0.25x" stops at x after 5,
            // and "0x10" reads as 0 and stops after 1, since the general format takes no hex
            // prefix.
            EXPECT_EQ(size_t(r.ptr - c.text), c.used) << c.text;
        } else {
            EXPECT_EQ(v, -7) << c.text << ": a failed parse leaves the value alone";
        }
    }
    // 1e39 fits a double but is past float's largest value, about 3.4e38. The text is still a
    // well-formed number, hence out of range and not an invalid argument.
    float f = 0;
    const char* big = "1e39";
    EXPECT_EQ(std::from_chars(big, big + 4, f).ec, std::errc::result_out_of_range);
}

TEST(CharConv, FloatsPrintShortestAndReadBack) {
    for (float f : {0.1f, 1.f, -2.5f, 3.14159274f, 1e-7f, 123456.79f}) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, f);
        ASSERT_EQ(r.ec, std::errc{});
        // to_chars writes no terminating zero, so the text's length must come from r.ptr.
        std::string text(buf, r.ptr);
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, f) << text;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, 0.1f);
    EXPECT_EQ(std::string(buf, r.ptr), "0.1");
    char tiny[2];
    EXPECT_EQ(std::to_chars(tiny, tiny + 2, 3.14159f).ec, std::errc::value_too_large);
}
}  // namespace
