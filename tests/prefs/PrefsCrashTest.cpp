// A child process saves generation after generation and is killed with SIGKILL at random
// moments. After every kill the database must open clean and hold one complete save that is
// at least as new as the last save the child reported finished.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/prefs/PrefsStore.h"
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
        if (write(reportFd, &gen, sizeof gen) != sizeof gen) _exit(4);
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
    std::mt19937 rng(20261223);
    int64_t lastReported = 0;
    int midSave = 0;

    for (int kill = 0; kill < 300; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveForever(dir.path(), fds[1]);
        }
        close(fds[1]);

        // Let the child finish a few saves, then kill it somewhere inside a later one.
        int waitFor = 1 + int(rng() % 3);
        int64_t gen = 0;
        for (int seen = 0; seen < waitFor; ++seen) {
            ASSERT_EQ(read(fds[0], &gen, sizeof gen), ssize_t(sizeof gen)) << "child stopped before saving";
            lastReported = gen;
        }
        for (unsigned spin = rng() % 400; spin > 0; --spin) sched_yield();
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited on its own with " << WEXITSTATUS(status);
        // Saves that finished after the reads above were reported too.
        while (read(fds[0], &gen, sizeof gen) == ssize_t(sizeof gen)) lastReported = gen;
        close(fds[0]);

        Snapshot s = Inspect(file);
        ASSERT_EQ(s.integrity, "ok") << "after kill " << kill;
        ASSERT_EQ(s.rows, kKeys) << "after kill " << kill;
        ASSERT_TRUE(s.consistent) << "a mix of two saves after kill " << kill;
        // A reported save is never lost; at most the one being written when the kill came is newer.
        ASSERT_GE(s.gen, lastReported) << "after kill " << kill;
        ASSERT_LE(s.gen, lastReported + 1) << "after kill " << kill;
        if (s.gen == lastReported + 1) ++midSave;
        lastReported = s.gen;
    }
    // The store itself opens what the kills left without calling anything bad.
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_TRUE(store.LastQuarantined().empty());
    EXPECT_EQ(store.GetInt(KeyName(0), -1), lastReported);
    RecordProperty("saves_committed_but_unreported", midSave);
}

}  // namespace
