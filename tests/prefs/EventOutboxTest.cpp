// The analytics outbox: rows in order, whole after a kill, in memory when the file cannot be
// written, and shared with the profile store's file.
#include <sqlite3.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/EventOutbox.h"
#include "engine/prefs/PrefsStore.h"
#include "prefs/KillLoop.h"
#include "prefs/TempDir.h"

namespace {

using kv::EventOutbox;

std::string Payload(int64_t i) {
    return nlohmann::json{{"i", std::to_string(i)}, {"pad", std::string(size_t(i % 200), 'x')}}.dump();
}

TEST(EventOutbox, KeepsOrderAcrossSessionsAndDeletesOnlyWhatItIsTold) {
    kv::test::TempDir dir;
    auto file = dir.path() / "prefs.db";
    {
        EventOutbox box;
        ASSERT_TRUE(box.Open(file));
        for (int i = 0; i < 5; ++i) box.Append("e" + std::to_string(i), Payload(i), 1000 + i);
        box.Flush();
        EXPECT_EQ(box.Count(), 5);
        EXPECT_EQ(box.AppendedCount(), 5);
    }
    EventOutbox box;
    ASSERT_TRUE(box.Open(file));
    box.Append("e5", Payload(5), 1005);
    box.Flush();
    auto rows = box.Peek(10);
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, "e" + std::to_string(i));
        EXPECT_EQ(rows[i].timeUnixNano, int64_t(1000 + i));
        EXPECT_EQ(rows[i].payloadJson, Payload(int64_t(i)));
        if (i) {
            EXPECT_EQ(rows[i].seq, rows[i - 1].seq + 1);
        }
    }
    ASSERT_TRUE(box.Delete({rows[1].seq, rows[3].seq}));
    auto left = box.Peek(10);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left[0].name, "e0");
    EXPECT_EQ(left[1].name, "e2");
    EXPECT_EQ(left[3].name, "e5");
}

TEST(EventOutbox, LivesInTheProfileDatabaseBesideTheStore) {
    kv::test::TempDir dir;
    kv::PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    EventOutbox box;
    ASSERT_TRUE(box.Open(store.Path()));
    for (int i = 0; i < 200; ++i) {
        box.Append("e", "{}", i);
        store.SetInt("k", i);
        if (i % 20 == 0) {
            ASSERT_TRUE(store.Save());  // neither side refuses the other
        }
    }
    box.Flush();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(box.Count(), 200);
    store.Close();
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(store.GetInt("k", -1), 199);
}

TEST(EventOutbox, AnUnwritableFileKeepsEventsInMemoryWithOneLogLine) {
    kv::test::TempDir dir;
    // A folder that cannot exist, since a file holds its name: as for a store that runs in memory.
    { std::ofstream(dir.path() / "taken") << "x"; }
    auto file = dir.path() / "taken" / "prefs.db";
    kv::Log::ResetCounters();
    EventOutbox box;
    EXPECT_FALSE(box.Open(file));
    for (int i = 0; i < 100; ++i) box.Append("e" + std::to_string(i), "{}", i);
    box.Flush();
    EXPECT_FALSE(box.IsDurable());
    EXPECT_EQ(box.Count(), 100);
    auto rows = box.Peek(3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].name, "e2");
    ASSERT_TRUE(box.Delete({rows[0].seq}));
    EXPECT_EQ(box.Peek(1)[0].name, "e1");
    EXPECT_EQ(kv::Log::WarningCount(), 1);
    EXPECT_EQ(kv::Log::ErrorCount(), 0);
}

// A child appends numbered events as fast as it can and is killed at random moments; every row
// left must be whole and the rows a gapless run of the numbers the child appended, starting
// where the last kill's rows ended.
TEST(EventOutbox, AKilledWriterLosesNoWrittenEventAndLeavesNoHalfOne) {
    kv::test::TempDir dir;
    auto file = dir.path() / "prefs.db";
    int64_t expectedNext = 0;
    kv::test::KillLoop(
        8, 21,
        [&](int fd) {
            EventOutbox box;
            if (!box.Open(file)) _exit(3);
            int64_t i = expectedNext;
            for (;;) {
                for (int k = 0; k < 50; ++k, ++i) box.Append("n" + std::to_string(i), Payload(i), i);
                box.Flush();
                kv::test::ReportSaved(fd, i);  // every event below i is written
            }
        },
        [&](int64_t lastReported, int kill) {
            EventOutbox box;
            EXPECT_TRUE(box.Open(file));
            auto rows = box.Peek(size_t(1) << 30);
            int64_t n = int64_t(rows.size());
            EXPECT_GE(n, lastReported) << "kill " << kill << ": a written event was lost";
            for (int64_t j = 0; j < n; ++j) {
                EXPECT_EQ(rows[size_t(j)].name, "n" + std::to_string(j)) << "kill " << kill;
                EXPECT_EQ(rows[size_t(j)].payloadJson, Payload(j)) << "kill " << kill;
                if (::testing::Test::HasFailure()) break;
            }
            expectedNext = n;
            return n;
        });
}

}  // namespace
