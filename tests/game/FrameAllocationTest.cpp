// A steady frame allocates nothing: the fast-road level with every pooled vehicle out, its car
// driving through them and the profile's timed saves running, counted over the whole malloc
// family on the frame thread once the first seconds have filled the pools. Two kinds of frame
// are not steady and are left out: one in which the road's pool of segments grows to the most
// the road has laid at once (a segment copied), and one that records an analytics event (its
// text goes to the outbox). Both are few, and the test checks that they stay few.
#include <gtest/gtest.h>

#include <string>

#include "bench/BenchLevel.h"
#include "engine/alloc/AllocCounter.h"
#include "engine/prefs/PrefsStore.h"
#include "game/analytics/AnalyticsClient.h"
#include "game/world/WorldManager.h"
#include "profile/ProfileFixture.h"

namespace {

class FrameAllocationTest : public ProfileTest {};

TEST_F(FrameAllocationTest, ABusyLevelsSteadyFramesAllocateNothing) {
    if (!kv::AllocCounter::Counting()) GTEST_SKIP() << "this build's allocator cannot be counted";
    bench::BenchLevel level(bench::Traffic::Busiest);
    ASSERT_EQ(level.error(), "");
    WorldManager* world = WorldManager::instance();
    ASSERT_NE(world, nullptr);
    auto frame = [&] {
        level.Tick();
        kv::PrefsStore::Instance().Tick(1.0 / 60);  // as the game's loop does: timed saves included
    };
    constexpr int kWarmup = 1500, kFrames = 1200;
    for (int i = 0; i < kWarmup; ++i) frame();
    level.StartMeasuring();
    const int64_t commits = Store().CommitCount();
    std::string allocating;
    long long total = 0;
    int steady = 0;
    for (int i = 0; i < kFrames; ++i) {
        const int copies = world->segmentCopiesMade();
        const int64_t events = AnalyticsRuntime::EventsSent();
        kv::AllocCounter::Scope scope;
        frame();
        const long long n = scope.count();
        if (world->segmentCopiesMade() != copies || AnalyticsRuntime::EventsSent() != events) continue;
        ++steady;
        total += n;
        if (n > 0 && allocating.size() < 400)
            allocating += " frame " + std::to_string(kWarmup + i) + ": " + std::to_string(n);
    }
    EXPECT_EQ(level.NotRunning(kFrames), "");
    EXPECT_EQ(total, 0) << "allocations in steady frames:" << allocating;
    EXPECT_GE(steady, kFrames * 9 / 10);
    // The measured stretch did save the profile, so the saves were counted too.
    EXPECT_GT(Store().CommitCount(), commits);
}

}  // namespace
