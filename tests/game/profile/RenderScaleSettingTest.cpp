// The render scale setting: what is stored is read back, and whatever else is found in the store
// reads as the automatic mode with a warning, never as a scale the renderer cannot use.
#include "game/profile/ProfileFixture.h"
#include "game/profile/RenderScaleSetting.h"

namespace {

TEST_F(ProfileTest, RenderScaleIsAutomaticUntilSetAndKeepsWhatIsSaved) {
    EXPECT_EQ(RenderScaleSetting::Load(), 0.f);
    EXPECT_EQ(kv::Log::WarningCount(), 0);
    for (float v : {0.5f, 0.75f, 1.f, 0.f}) {
        ASSERT_TRUE(RenderScaleSetting::Save(v));
        Flush();
        Relaunch();
        EXPECT_FLOAT_EQ(RenderScaleSetting::Load(), v);
    }
    // Refused values leave the stored one alone.
    ASSERT_TRUE(RenderScaleSetting::Save(0.6f));
    for (float bad : {0.3f, 1.5f, -1.f, NAN, INFINITY}) EXPECT_FALSE(RenderScaleSetting::Save(bad)) << bad;
    EXPECT_FLOAT_EQ(RenderScaleSetting::Load(), 0.6f);
    EXPECT_EQ(kv::Log::WarningCount(), 0);
}

TEST_F(ProfileTest, ABadStoredRenderScaleFallsBackToAutomatic) {
    struct Case {
        const char* what;
        kv::PrefsStore::Value stored;
        float read;
        bool warned;
    };
    const Case cases[] = {
        {"too small", 0.2, 0, true},
        {"too large", 3.0, 0, true},
        {"negative", -0.75, 0, true},
        {"a number written as text", std::string("0.75"), 0, true},
        {"text", std::string("big"), 0, true},
        {"whole number out of range", int64_t(7), 0, true},
        {"whole number one", int64_t(1), 1, false},
        {"whole number zero", int64_t(0), 0, false},
    };
    for (const Case& c : cases) {
        kv::Log::ResetCounters();
        Store().SetValue(RenderScaleSetting::kKey, c.stored);
        Flush();
        Relaunch();
        EXPECT_EQ(RenderScaleSetting::Load(), c.read) << c.what;
        EXPECT_EQ(kv::Log::WarningCount() > 0, c.warned) << c.what;
    }
}

}  // namespace
