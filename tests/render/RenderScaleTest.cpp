// The automatic render scale: where it settles for a run of frame times, that it holds still
// between its two thresholds, that it finds its way back up under a paced window, and that it
// keeps within its clamps; the flag's and setting's parsing.
#include <gtest/gtest.h>

#include <algorithm>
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
        float lo, hi;  // where it stays once settled (its tries upward included)
    };
    const Case cases[] = {
        {"fast machine stays at full size", 8, 1, 1, 1, 1},
        {"slightly slow drops a little", 19, 1, 1, 0.8f, 0.95f},
        {"twice too slow drops to about 0.66", 33, 1, 1, 0.6f, 0.75f},
        {"far too slow stops at the lower clamp", 200, 2, 1, kMinRenderScale, kMinRenderScale},
        {"cost that scaling cannot save stops at the lower clamp", 4, 30, 1, kMinRenderScale,
         kMinRenderScale},
        {"started low on a fast machine climbs back to full size", 8, 1, 0.5f, 1, 1},
        {"started low on a middling machine climbs only as far as fits", 24, 1, 0.5f, 0.7f, 0.85f},
    };
    for (const Case& c : cases) {
        RenderScaleController ctl;
        ctl.Reset(c.start);
        Settle(ctl, c.fullMs, c.fixedMs);
        // Settled: it keeps to its range, and its tries upward cost few frames over the budget.
        const double over = ctl.config().budgetMs * ctl.config().lowerAbove;
        int slow = 0;
        const int frames = 3000;
        for (int i = 0; i < frames; ++i) {
            const double ms = FrameAt(ctl.scale(), c.fullMs, c.fixedMs);
            slow += ms > over;
            ctl.AddFrame(ms);
            ASSERT_GE(ctl.scale(), c.lo - 1e-4f) << c.what << " at frame " << i;
            ASSERT_LE(ctl.scale(), c.hi + 1e-4f) << c.what << " at frame " << i;
        }
        if (c.lo > 0.5f) {
            EXPECT_LT(slow, frames / 20) << c.what;
        }
    }
}

TEST(RenderScale, UnderAPacedWindowItClimbsBackAfterASlowSpell) {
    // Frames never come faster than the pace (vsync or the frame cap), whatever the drawing costs.
    auto paced = [](float scale) { return std::max(1000.0 / 60.0, FrameAt(scale, 8, 1)); };
    RenderScaleController ctl;
    for (int i = 0; i < 240; ++i) ctl.AddFrame(60);  // a heavy moment
    ASSERT_FLOAT_EQ(ctl.scale(), kMinRenderScale);
    int frames = 0;
    while (ctl.scale() < 1 && frames < 4000) ctl.AddFrame(paced(ctl.scale())), ++frames;
    EXPECT_FLOAT_EQ(ctl.scale(), 1.f) << "still at " << ctl.scale() << " after " << frames << " frames";
    for (int i = 0; i < 2000; ++i) EXPECT_FALSE(ctl.AddFrame(paced(ctl.scale())));

    // Without the tries it would stay down: the pace hides the time to spare.
    RenderScaleController::Config still;
    still.probeWindows = 0;
    RenderScaleController stuck(still);
    for (int i = 0; i < 240; ++i) stuck.AddFrame(60);
    for (int i = 0; i < 4000; ++i) stuck.AddFrame(paced(stuck.scale()));
    EXPECT_FLOAT_EQ(stuck.scale(), kMinRenderScale);
}

TEST(RenderScale, HoldsBetweenItsThresholdsAndIgnoresSingleSlowFrames) {
    RenderScaleController::Config cfg;
    cfg.probeWindows = 0;  // the frames here do not follow the scale, so a try upward would hold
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
    const Case cases[] = {{"auto", true, 0},     {"1", true, 1},        {"0.5", true, 0.5f},
                          {"0.75", true, 0.75f}, {"0.35", true, 0.35f}, {"0.34", false, 0},
                          {"1.01", false, 0},    {"0", false, 0},       {"-1", false, 0},
                          {"nan", false, 0},     {"0.7x", false, 0},    {"", false, 0},
                          {"AUTO", false, 0}};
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
