// The automatic render scale: where it settles for a run of frame times, that it holds still
// between its two thresholds, and that it keeps within its clamps; the flag's and setting's
// parsing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/RenderScale.h"

namespace kv {
namespace {

// Frame times of a machine whose drawing costs `fullMs` at full size (going with the pixel
// count) plus `fixedMs` that drawing smaller does not save.
double FrameAt(float scale, double fullMs, double fixedMs) {
    return fixedMs + fullMs * double(scale) * double(scale);
}

float Settle(RenderScaleController& c, double fullMs, double fixedMs, int frames = 2000) {
    for (int i = 0; i < frames; ++i) c.AddFrame(FrameAt(c.scale(), fullMs, fixedMs));
    return c.scale();
}

TEST(RenderScale, SettlesWhereTheFrameFitsTheBudget) {
    struct Case {
        const char* what;
        double fullMs, fixedMs;
        float start;
        float lo, hi;  // where it may settle
    };
    const Case cases[] = {
        {"fast machine stays at full size", 8, 1, 1, 1, 1},
        {"slightly slow drops a little", 19, 1, 1, 0.8f, 0.9f},
        {"twice too slow drops to about 0.66", 33, 1, 1, 0.6f, 0.7f},
        {"far too slow stops at the lower clamp", 200, 2, 1, 0.5f, 0.5f},
        {"cost that scaling cannot save stops at the lower clamp", 4, 30, 1, 0.5f, 0.5f},
        {"started low on a fast machine climbs back to full size", 8, 1, 0.5f, 1, 1},
        {"started low on a middling machine climbs only as far as fits", 24, 1, 0.5f, 0.7f, 0.8f},
    };
    for (const Case& c : cases) {
        RenderScaleController ctl;
        ctl.Reset(c.start);
        const float s = Settle(ctl, c.fullMs, c.fixedMs);
        EXPECT_GE(s, c.lo - 1e-4f) << c.what;
        EXPECT_LE(s, c.hi + 1e-4f) << c.what;
        // Settled means settled: no further change over many more frames.
        int changes = 0;
        for (int i = 0; i < 1000; ++i) changes += ctl.AddFrame(FrameAt(ctl.scale(), c.fullMs, c.fixedMs));
        EXPECT_EQ(changes, 0) << c.what << " kept changing around " << s;
        const double ms = FrameAt(s, c.fullMs, c.fixedMs);
        if (s > 0.5f + 1e-4f) {
            EXPECT_LE(ms, ctl.config().budgetMs * ctl.config().lowerAbove) << c.what;
        }
    }
}

TEST(RenderScale, HoldsBetweenItsThresholdsAndIgnoresSingleSlowFrames) {
    RenderScaleController::Config cfg;
    RenderScaleController ctl(cfg);
    ctl.Reset(0.8f);
    // Just under the budget: too slow to go up a step, not slow enough to go down.
    for (int i = 0; i < 500; ++i) EXPECT_FALSE(ctl.AddFrame(cfg.budgetMs * 0.95)) << i;
    EXPECT_FLOAT_EQ(ctl.scale(), 0.8f);
    // A hitch now and then (a level loading, a page fault) is not a trend.
    for (int i = 0; i < 500; ++i) EXPECT_FALSE(ctl.AddFrame(i % 10 == 0 ? 250.0 : cfg.budgetMs * 0.9)) << i;
    EXPECT_FLOAT_EQ(ctl.scale(), 0.8f);
    // Times that mean nothing are not frames.
    for (double junk : {0.0, -5.0, double(NAN), double(INFINITY)})
        for (int i = 0; i < 100; ++i) EXPECT_FALSE(ctl.AddFrame(junk));
    EXPECT_FLOAT_EQ(ctl.scale(), 0.8f);
    // A steady run of slow frames does move it, within two windows of frames.
    bool moved = false;
    for (int i = 0; i < 2 * cfg.window && !moved; ++i) moved = ctl.AddFrame(cfg.budgetMs * 1.5);
    EXPECT_TRUE(moved);
    EXPECT_LT(ctl.scale(), 0.8f);
}

TEST(RenderScale, StaysWithinItsClampsAndWholeSteps) {
    RenderScaleController::Config cfg;
    cfg.minScale = 0.6f;
    cfg.maxScale = 0.9f;
    RenderScaleController ctl(cfg);
    EXPECT_FLOAT_EQ(ctl.scale(), 0.9f);  // starts at the top
    for (float asked : {0.1f, 2.f, float(NAN), 0.77f}) {
        ctl.Reset(asked);
        EXPECT_GE(ctl.scale(), 0.6f - 1e-4f) << asked;
        EXPECT_LE(ctl.scale(), 0.9f + 1e-4f) << asked;
        const float steps = ctl.scale() / cfg.step;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f) << asked;
    }
    for (int i = 0; i < 1000; ++i) ctl.AddFrame(1000);
    EXPECT_FLOAT_EQ(ctl.scale(), 0.6f);
    for (int i = 0; i < 1000; ++i) ctl.AddFrame(0.5);
    EXPECT_FLOAT_EQ(ctl.scale(), 0.9f);
}

TEST(RenderScale, ParsesAutoOrAScaleInRange) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {{"auto", true, 0},  {"1", true, 1},     {"0.5", true, 0.5f}, {"0.75", true, 0.75f},
                          {"0.49", false, 0}, {"1.01", false, 0}, {"0", false, 0},     {"-1", false, 0},
                          {"nan", false, 0},  {"0.7x", false, 0}, {"", false, 0},      {"AUTO", false, 0}};
    for (const Case& c : cases) {
        float v = -7;
        EXPECT_EQ(ParseRenderScale(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.value) << c.text;
        }
    }
    float v = -7;
    EXPECT_FALSE(ParseRenderScale(nullptr, v));
}

}  // namespace
}  // namespace kv
