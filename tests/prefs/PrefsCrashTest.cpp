// A child process saves generation after generation and is killed with SIGKILL at random
// moments. After every kill the database must open clean and hold one complete save that is
// at least as new as the last save the child reported finished.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "prefs/KillLoop.h"
#include "prefs/TempDir.h"

namespace {

using kv::PrefsStore;

constexpr int kKeys = 24;

std::string KeyName(int i) {
    return "gen " + std::to_string(i);
}

// Runs in the child until killed. Every value of one save carries the same generation, in
// each of the three value types.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int reportFd) {
    PrefsStore store;
    if (!store.Open(dir)) _exit(2);
    int64_t gen = store.GetInt(KeyName(0), 0);
    for (int round = 0; round < 1000000; ++round) {
        ++gen;
        for (int i = 0; i < kKeys; ++i) {
            if (i % 3 == 0)
                store.SetInt(KeyName(i), int(gen));
            else if (i % 3 == 1)
                store.SetFloat(KeyName(i), float(gen));
            else
                store.SetString(KeyName(i), std::to_string(gen));
        }
        if (!store.Save()) _exit(3);
        kv::test::ReportSaved(reportFd, gen);
    }
    _exit(0);
}

struct Snapshot {
    std::string integrity;
    int64_t gen = -1;
    bool consistent = true;
    int rows = 0;
};

// Reads the file with plain SQLite, not through the store, so that nothing is repaired.
Snapshot Inspect(const std::filesystem::path& file) {
    Snapshot s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        s.integrity = "cannot open";
        sqlite3_close(db);
        return s;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        s.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Each type must read back as the type it was written in.
        int t = sqlite3_column_type(st, 1);
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        int i = std::stoi(key.substr(4));
        int want = i % 3 == 0 ? SQLITE_INTEGER : i % 3 == 1 ? SQLITE_FLOAT : SQLITE_TEXT;
        if (t != want) s.consistent = false;
        int64_t g = t == SQLITE_TEXT ? std::stoll(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))
                                     : int64_t(sqlite3_column_double(st, 1));
        if (s.gen < 0) s.gen = g;
        if (g != s.gen) s.consistent = false;
        ++s.rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

TEST(PrefsCrash, KilledWhileSavingLeavesTheLastCompleteSave) {
    kv::test::TempDir dir;
    const auto file = dir.path() / PrefsStore::kFileName;
    int64_t last = 0;
    kv::test::KillLoop(
        300, 20261223, [&](int fd) { SaveForever(dir.path(), fd); },
        [&](int64_t lastReported, int kill) -> int64_t {
            Snapshot s = Inspect(file);
            EXPECT_EQ(s.integrity, "ok") << "after kill " << kill;
            EXPECT_EQ(s.rows, kKeys) << "after kill " << kill;
            EXPECT_TRUE(s.consistent) << "a mix of two saves after kill " << kill;
            // A reported save is never lost; at most the one being written when the kill came is newer.
            EXPECT_GE(s.gen, lastReported) << "after kill " << kill;
            EXPECT_LE(s.gen, lastReported + 1) << "after kill " << kill;
            last = s.gen;
            return s.gen;
        });
    // The store itself opens what the kills left without calling anything bad.
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_TRUE(store.LastQuarantined().empty());
    EXPECT_EQ(store.GetInt(KeyName(0), -1), last);
}

}  // namespace
