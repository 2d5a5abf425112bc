/*
 * Checks PrefsStore against real database files in temporary folders. The usual path is to write,
 * save, drop the store's memory, reopen and read, so that what is read can only have come from the
 * file. Tests on the fixture start with an open store; the others open their own, because they
 * first have to lock, spoil or protect the file. Two parameterised suites run one body over a
 * table of damages and a table of permissions. The log counters outlive a store, so tests reset
 * them just before the step whose messages they examine.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/alloc/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "prefs/SyncCounter.h"
#include "prefs/TempDir.h"

namespace {

using kv::PrefsStore;
using kv::test::TempDir;

class PrefsStoreTest : public ::testing::Test {
  protected:
    // Declared before the store so that it is destroyed after it: the folder outlasts the open
    // database.
    TempDir dir;
    PrefsStore store;
    // Discards unsaved writes instead of flushing them, so a value found afterwards proves that an
    // earlier save reached the file.
    void Reopen() {
        store.CloseWithoutSaving();
        ASSERT_TRUE(store.Open(dir.path()));
    }
    void SetUp() override { ASSERT_TRUE(store.Open(dir.path())); }
};

TEST_F(PrefsStoreTest, ValuesKeepTheirTypeAcrossRestart) {
    // The quote and the SQL in this key would break or alter a statement that had the key pasted
    // into its text.
    const std::string odd = "SpoilerPossesion1 FrontSpoiler 1'; DROP TABLE prefs; --";
    store.SetInt("i", 42);
    store.SetInt("neg", -7);
    store.SetInt("max", 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied only after the literal is read.
    store.SetInt("min", -2147483647 - 1);
    store.SetFloat("fmax", std::numeric_limits<float>::max());
    store.SetFloat("fmin", -std::numeric_limits<float>::max());
    store.SetFloat("f", 0.33f);
    // Text that looks like a number must stay text: turned into a number, "007" would come back as
    // "7".
    store.SetString("leading zeros", "007");
    store.SetString("empty", "");
    store.SetString("ticks", "-8584975396854775808");
    store.SetInt(odd, 1);
    store.SetString("unicode €", "€ and \"quotes\"");
    ASSERT_TRUE(store.Save());
    Reopen();

    EXPECT_EQ(store.GetInt("i", 0), 42);
    EXPECT_EQ(store.GetInt("neg", 0), -7);
    EXPECT_EQ(store.GetInt("max", 0), 2147483647);
    EXPECT_EQ(store.GetInt("min", 0), -2147483647 - 1);
    // SQLite keeps reals as 8-byte doubles, which hold every float exactly, so these comparisons
    // need no tolerance.
    EXPECT_EQ(store.GetFloat("fmax", 0), std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetFloat("fmin", 0), -std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetFloat("f", 0), 0.33f);
    EXPECT_EQ(store.GetString("leading zeros", "x"), "007");
    EXPECT_EQ(store.GetString("empty", "x"), "");
    // The value alone cannot tell a stored empty string from a lost one when the caller's default
    // is empty too; HasKey can.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("ticks", ""), "-8584975396854775808");
    EXPECT_EQ(store.GetInt(odd, 0), 1);
    EXPECT_EQ(store.GetString("unicode €", ""), "€ and \"quotes\"");

    // A read of another type than was written, or of an absent key, gives the read's default.
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(store.GetInt("leading zeros", -1), -1);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("absent", 5), 5);
    EXPECT_FALSE(store.HasKey("absent"));
}

// The integer column type of SQLite is 64 bits wide, so a file can hold numbers the store's int
// and float cannot. They must clamp to the nearest limit: 9000000000 reads as 2147483647, where
// keeping the low 32 bits would give 410065408.
TEST_F(PrefsStoreTest, WiderValuesWrittenOutsideTheGameSaturate) {
    store.CloseWithoutSaving();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / PrefsStore::kFileName).c_str(), &db), SQLITE_OK);
    // The table is already there although nothing was saved, because SetUp's Open created it.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('big', 9000000000), ('small', -9000000000), "
                           "('huge', 1e300), ('tiny', -1e300)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(store.GetInt("big", 0), 2147483647);
    EXPECT_EQ(store.GetInt("small", 0), -2147483647 - 1);
    EXPECT_EQ(store.GetFloat("huge", 0), std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetFloat("tiny", 0), -std::numeric_limits<float>::max());
}

TEST_F(PrefsStoreTest, DeletionsReachTheFile) {
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    // The key is in the file by now, so forgetting it in memory is not enough: the next save has
    // to remove its row.
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
    Reopen();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b", 0), 2);

    // A write after DeleteAll in the same save survives it; a deletion after it is kept too.
    store.DeleteAll();
    store.SetInt("new", 9);
    // Written and deleted within one batch, so the file never held it. The later call must win, or
    // the save would bring the key back.
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    EXPECT_FALSE(store.HasKey("b"));
    ASSERT_TRUE(store.Save());
    Reopen();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("new", 0), 9);
}

// The request to clear the table must end with the save that carries it out. If it lingered,
// saving "second" would wipe "first", and saving "third" would wipe both.
TEST_F(PrefsStoreTest, EverySaveAfterADeleteAllKeepsWhatItWrote) {
    store.SetInt("old", 1);
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    // Later saves, each of a few keys, by save point and by the clock: none may clear the others.
    store.SetInt("first", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("second", 2);
    // One tick as long as the whole delay brings the timed save due at once.
    store.Tick(store.AutoSaveDelay());
    EXPECT_FALSE(store.HasPendingWrites());
    store.SetInt("third", 3);
    ASSERT_TRUE(store.Save());
    Reopen();
    EXPECT_FALSE(store.HasKey("old"));
    EXPECT_EQ(store.GetInt("first", 0), 1);
    EXPECT_EQ(store.GetInt("second", 0), 2);
    EXPECT_EQ(store.GetInt("third", 0), 3);
}

// A save point must reach the disk (a sync of the journal); a timed save must not stall a frame
// with one. Each step counts the syncs it caused, in the order a session meets them.
TEST_F(PrefsStoreTest, SavePointsSyncAndTimedSavesDoNot) {
    kv::test::SyncCounter& syncs = kv::test::SyncCounter::Install();
    Reopen();  // through the counting layer from here on
    // The steps share one store and depend on their order. The third has no new data, yet must
    // sync because the timed save before it left "b" committed but not synced; the fourth then
    // finds nothing left to do and must not sync.
    struct Step {
        const char* what;
        std::function<void(PrefsStore&)> act;
        bool synced;
    } steps[] = {
        {"a save point", [](PrefsStore& s) { s.SetInt("a", 1), s.Save(); }, true},
        {"a timed save", [](PrefsStore& s) { s.SetInt("b", 1), s.Tick(s.AutoSaveDelay()); }, false},
        {"a save point with only a timed save behind it", [](PrefsStore& s) { s.Save(); }, true},
        {"a save point with nothing to do", [](PrefsStore& s) { s.Save(); }, false},
        {"a save point after a timed one", [](PrefsStore& s) { s.SetInt("c", 1), s.Save(); }, true},
        {"a timed save after a save point",
         [](PrefsStore& s) { s.SetInt("d", 1), s.Tick(s.AutoSaveDelay()); }, false},
        {"a save point before reopening", [](PrefsStore& s) { s.SetInt("e", 0), s.Save(); }, true},
        {"a save point after reopening", [&](PrefsStore& s) { Reopen(), s.SetInt("e", 1), s.Save(); }, true},
        {"a save point after a DeleteAll", [](PrefsStore& s) { s.DeleteAll(), s.SetInt("f", 1), s.Save(); },
         true},
    };
    for (const Step& step : steps) {
        syncs.Clear();
        step.act(store);
        EXPECT_FALSE(store.HasPendingWrites()) << step.what;
        if (step.synced) {
            // At least one, since a save may sync the journal more than once; the branch below
            // allows none on any file.
            EXPECT_GE(syncs.Count(kv::test::SyncCounter::File::Journal), 1) << step.what;
        } else {
            EXPECT_EQ(syncs.Count(), 0) << step.what;
        }
        // Each sync that was recorded must also carry a real sync level in its flags. With no
        // syncs the loop has nothing to check.
        for (const auto& s : syncs.syncs)
            EXPECT_NE(s.flags & (SQLITE_SYNC_NORMAL | SQLITE_SYNC_FULL), 0) << step.what;
    }
    Reopen();
    EXPECT_EQ(store.GetInt("f", 0), 1);
}

// The delay runs from the first unsaved write. The ticks add up to 1.0 + 0.9 = 1.9, short of 2.0,
// and the last 0.1 reaches it; had the second write restarted the clock, only 1.0 would have
// passed by then.
TEST_F(PrefsStoreTest, UnsavedWritesAreSavedByTheClockWithinTheDelay) {
    store.SetAutoSaveDelay(2.0);
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k", 0), 1);  // visible at once
    store.Tick(1.0);
    store.SetInt("k", 2);  // a later write does not push the deadline back
    store.Tick(0.9);
    EXPECT_EQ(store.CommitCount(), 0);
    EXPECT_TRUE(store.HasPendingWrites());

    // Nothing committed yet: a process killed now comes back without the write.
    {
        // A second store on the same file sees only what is committed. It closes without saving so
        // that it leaves nothing behind for the first.
        PrefsStore other;
        ASSERT_TRUE(other.Open(dir.path()));
        EXPECT_FALSE(other.HasKey("k"));
        other.CloseWithoutSaving();
    }

    store.Tick(0.1);
    EXPECT_EQ(store.CommitCount(), 1);
    EXPECT_FALSE(store.HasPendingWrites());
    Reopen();
    EXPECT_EQ(store.GetInt("k", 0), 2);

    // With nothing pending the clock commits nothing.
    store.Tick(10);
    // The count starts again with each opening, so 0 here means no commit since Reopen, not none
    // in the whole test.
    EXPECT_EQ(store.CommitCount(), 0);
}

TEST_F(PrefsStoreTest, AKeyReadFromTheFileIsWrittenInPlayWithoutAllocating) {
    if (!kv::AllocCounter::Counting()) GTEST_SKIP() << "this build's allocator cannot be counted";
    // Longer than the buffer inside a std::string, so any copy of the key would have to allocate
    // and be counted.
    const std::string key = "a name too long for the string's own room";
    store.SetInt(key, 1);
    ASSERT_TRUE(store.Save());
    // Makes the entry come from loading the file, not from the SetInt above, which is the case
    // under test.
    Reopen();
    {
        // Counts allocations from here to the closing brace, so the save below, which is free to
        // allocate, stays outside it.
        kv::AllocCounter::Scope scope;
        store.SetInt(key, 2);
        EXPECT_EQ(scope.count(), 0);
    }
    ASSERT_TRUE(store.Save());
    Reopen();
    EXPECT_EQ(store.GetInt(key, 0), 2);
}

TEST_F(PrefsStoreTest, CloseSavesAndForgets) {
    store.SetString("s", "v");
    store.Close();
    // Close writes the pending value and then empties the memory; a closed store answers as if it
    // had no keys.
    EXPECT_FALSE(store.HasKey("s"));
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(store.GetString("s", ""), "v");
}

TEST(PrefsStoreFolder, DataFolderIsCreatedAndAnUnusableOneFallsBackToMemory) {
    TempDir dir;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path() / "nested" / "data"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "nested" / "data" / PrefsStore::kFileName));
    store.Close();

    // A plain file where a folder is needed makes creating "data" fail for root as well, which
    // permissions would not.
    std::ofstream(dir.path() / "plainfile") << "x";
    kv::Log::ResetCounters();
    EXPECT_FALSE(store.Open(dir.path() / "plainfile" / "data"));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_NE(kv::Log::LastProblem().find("in memory"), std::string::npos) << kv::Log::LastProblem();
    // After a failed Open the store still takes and returns values, but Save has to report false
    // because nothing reaches a disk.
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetInt("k", 0), 3);
    EXPECT_FALSE(store.Save());
}

TEST(PrefsStoreFolder, ALockedDatabaseIsLeftAloneAndTheStoreRunsInMemory) {
    TempDir dir;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    store.SetInt("kept", 7);
    store.Close();

    // Another process holding the file (a second copy of the game) must not cost the profile.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / PrefsStore::kFileName).c_str(), &other), SQLITE_OK);
    // The open exclusive transaction keeps other connections from using the file, which is how a
    // running second copy is imitated.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    kv::Log::ResetCounters();
    EXPECT_FALSE(store.Open(dir.path()));
    // A locked file must not be taken for a damaged one: moving it aside would take the profile
    // away from its holder. The store reads defaults instead, so "kept" is 0 here and 7 again once
    // the lock is gone.
    EXPECT_TRUE(store.LastQuarantined().empty());
    EXPECT_EQ(store.GetInt("kept", 0), 0);
    EXPECT_NE(kv::Log::LastProblem().find("left as it is"), std::string::npos) << kv::Log::LastProblem();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // The commit alone is not enough: in exclusive locking mode a connection holds its lock until
    // it is closed.
    sqlite3_close(other);

    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(store.GetInt("kept", 0), 7);
}

TEST(PrefsStoreFolder, DefaultDataDirFollowsXdg) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(PrefsStore::DefaultDataDir(), std::filesystem::path("/tmp/xdg-test/korvane"));
    // The environment belongs to the whole process, so it is put back for later tests. The pointer
    // is tested, not the copy, because unset and set-to-empty both leave the copy empty.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// Bad files: each must start the store on defaults, keep the file aside and log it.
struct BadFile {
    const char* name;
    // Gets the path of a closed database and damages it in place. A plain function pointer
    // suffices because the lambdas in the table capture nothing.
    void (*spoil)(const std::filesystem::path& db);
};

std::vector<char> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::filesystem::path& p, const std::vector<char>& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

class PrefsStoreBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(PrefsStoreBadFile, StartsOnDefaultsWithTheFileKeptAside) {
    TempDir dir;
    const auto db = dir.path() / PrefsStore::kFileName;
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.path()));
        // Enough rows to span several pages, so that damage lands inside the tree.
        for (int i = 0; i < 400; ++i)
            store.SetString("key" + std::to_string(i), std::string(40, char('a' + i % 26)));
        ASSERT_TRUE(store.Save());
        store.Close();  // checkpoints the journal into the file
    }
    GetParam().spoil(db);
    // Taken after the damage, so that the comparison below proves the file was set aside byte for
    // byte.
    const auto spoiled = ReadAll(db);

    kv::Log::ResetCounters();
    PrefsStore store;
    // Unlike a locked or unwritable file, a bad one still lets Open succeed, on a fresh database
    // under the usual name.
    EXPECT_TRUE(store.Open(dir.path()));
    EXPECT_FALSE(store.HasKey("key1"));
    EXPECT_EQ(store.GetInt("nitro", 5), 5);
    ASSERT_FALSE(store.LastQuarantined().empty());
    EXPECT_EQ(store.LastQuarantined().parent_path(), dir.path());
    // rfind with position 0 can only match at the start, so this tests the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(store.LastQuarantined().filename().string().rfind("prefs.db.corrupt-", 0), 0u);
    EXPECT_EQ(ReadAll(store.LastQuarantined()), spoiled);
    EXPECT_GE(kv::Log::WarningCount(), 1);
    EXPECT_NE(kv::Log::LastProblem().find("moved aside"), std::string::npos) << kv::Log::LastProblem();

    // The fresh database works.
    store.SetInt("after", 1);
    ASSERT_TRUE(store.Save());
    store.CloseWithoutSaving();
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(store.GetInt("after", 0), 1);
    // The path describes the latest Open only, so opening a good file clears it.
    EXPECT_TRUE(store.LastQuarantined().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStoreBadFile,
    ::testing::Values(BadFile{"NotADatabase",
                              [](const std::filesystem::path& db) {
                                  WriteAll(db, std::vector<char>(5000, 'x'));
                              }},
                      BadFile{"Truncated",
                              [](const std::filesystem::path& db) {
                                  auto b = ReadAll(db);
                                  // The extra 100 bytes make the cut fall inside a page: a file of
                                  // 40960 bytes is cut to 20580, 100 bytes into its sixth
                                  // 4096-byte page.
                                  b.resize(b.size() / 2 + 100);
                                  WriteAll(db, b);
                              }},
                      BadFile{"ForeignDatabase",
                              [](const std::filesystem::path& db) {
                                  // The result is a sound SQLite file with a table of the expected
                                  // name but other columns, so an integrity check alone would
                                  // accept it.
                                  std::filesystem::remove(db);
                                  sqlite3* d = nullptr;
                                  sqlite3_open(db.c_str(), &d);
                                  sqlite3_exec(d, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);",
                                               nullptr, nullptr, nullptr);
                                  sqlite3_close(d);
                              }},
                      BadFile{"DamagedPages",
                              [](const std::filesystem::path& db) {
                                  auto b = ReadAll(db);
                                  // Starts in the second page, leaving the header and schema in
                                  // the first intact, so the damage shows only when the table's
                                  // own pages are examined. The first run covers bytes 4296 to
                                  // 4359, and the same offset is hit in each later page.
                                  for (size_t i = 4096 + 200; i < b.size(); i += 4096)
                                      for (size_t j = 0; j < 64 && i + j < b.size(); ++j)
                                          b[i + j] = char(0xA5);
                                  WriteAll(db, b);
                              }}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Runs `body` where the folder's permissions apply: in a child process that, when the tests run as
// root (whom no permission stops), first becomes an unprivileged user. Returns the child's status.
int InUnprivilegedChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, because once the user is changed the process may no longer change
        // its group. Status 100 is kept apart from the test's own bits, which add up to 31 at
        // most.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit ends the child here, without running the exit handlers and test runner state it
        // inherited from the parent.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which has every bit set, so each of the caller's bit
    // checks fails.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Unwritable {
    const char* name;
    mode_t folder, file;
};

// GoogleTest finds this by argument type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const Unwritable& u, std::ostream* os) {
    *os << u.name;
}

class PrefsStoreUnwritable : public ::testing::TestWithParam<Unwritable> {};

TEST_P(PrefsStoreUnwritable, IsFoundAtOpenSaidOnceAndPlayGoesOnInMemory) {
    TempDir dir;
    const auto db = dir.path() / PrefsStore::kFileName;
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.path()));
        store.SetInt("kept", 7);
        store.Close();
    }
    const auto before = ReadAll(db);
    std::filesystem::permissions(db, std::filesystem::perms(GetParam().file));
    std::filesystem::permissions(dir.path(), std::filesystem::perms(GetParam().folder));

    // Each check failing sets its own bit of the exit status.
    int status = InUnprivilegedChild([&] {
        // Expectations that fail in the child would not reach the parent's results, so they are
        // collected as bits: a status of 9 means the first and the fourth check failed.
        kv::Log::ResetCounters();
        PrefsStore store;
        int bad = 0;
        if (store.Open(dir.path()) || !store.IsReadOnly()) bad |= 1;
        if (store.GetInt("kept", 0) != 7) bad |= 2;
        if (kv::Log::LastProblem().find("cannot be written") == std::string::npos) bad |= 4;
        // Writes and ticks go on as in play, to show that a store that cannot save does not log
        // again for each attempt. The last value written is 49.
        for (int i = 0; i < 50; ++i) {
            store.SetInt("kept", i);
            store.Tick(1.0);
        }
        if (store.GetInt("kept", 0) != 49 || store.Save()) bad |= 8;
        store.Close();
        if (kv::Log::WarningCount() != 1 || kv::Log::ErrorCount() != 0) bad |= 16;
        return bad;
    });
    // Gives the owner full access again so that the folder can be cleaned up.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    if (status == 100) GTEST_SKIP() << "running as root and cannot become an unprivileged user";
    EXPECT_EQ(status & 1, 0) << "not seen as read-only at open";
    EXPECT_EQ(status & 2, 0) << "the file's values were not loaded";
    EXPECT_EQ(status & 4, 0) << "no clear log line";
    EXPECT_EQ(status & 8, 0) << "play in memory does not hold, or a save claimed success";
    EXPECT_EQ(status & 16, 0) << "more than the one log line";
    EXPECT_EQ(ReadAll(db), before);
}

// The third case has a file that may be written in a folder that may not, where SQLite cannot
// create its journal beside the database; the file's own mode is therefore not enough to judge by.
INSTANTIATE_TEST_SUITE_P(Storage, PrefsStoreUnwritable,
                         ::testing::Values(Unwritable{"ReadOnlyFile", 0777, 0444},
                                           Unwritable{"ReadOnlyFolder", 0555, 0444},
                                           Unwritable{"ReadOnlyFolderWritableFile", 0555, 0666}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
