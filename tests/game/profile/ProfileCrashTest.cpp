// The profile is saved in a loop by a child process that is killed at random moments: every
// restart must find one whole earlier save of the profile, never parts of two.
#include <sqlite3.h>
#include <unistd.h>

#include <map>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "game/profile/GameSettings.h"
#include "prefs/KillLoop.h"
#include "prefs/TempDir.h"

namespace {

using GS = GameSettings;

// The keys one Save() writes that can all carry the same number.
const char* const kSavedKeys[] = {"totalScore",  "health",     "HJKLOKJHMK",         "shield",
                                  "time_shift",  "DoublePack", "totalGames",         "fbscore",
                                  "startbought", "great",      "lastShareGameCount", "swipe"};

// Runs in the child and never returns. Every tracked key gets the same number in a round, so a mix
// of two saves would show as differing values. Exit codes 2 and 3 tell a failed opening and a save
// with writes left pending from a normal end.
[[noreturn]] void PlayForever(const std::filesystem::path& dir, int fd) {
    // _exit skips exit handlers and static destructors, which the child must not run on the state
    // it inherited from the test process.
    if (!kv::PrefsStore::Instance().Open(dir)) _exit(2);
    GS::Restart();
    // Continues from the number in the file, so generations keep rising across kills.
    int gen = GS::totalGames();
    for (int round = 0; round < 1000000; ++round) {
        ++gen;
        GS::Cash(gen);
        GS::health(gen);
        GS::shield(gen);
        GS::time_shift(gen);
        GS::doublePack() = gen;
        GS::totalGames() = gen;
        GS::fbscore() = gen;
        GS::startBought() = gen;
        GS::GreatBought() = gen;
        GS::lastShareGameCount() = gen;
        GS::swipe() = gen;
        GS::Save();
        if (kv::PrefsStore::Instance().HasPendingWrites()) _exit(3);
        // Reported only once nothing is pending, so a number the parent has received must be in
        // the file.
        kv::test::ReportSaved(fd, gen);
    }
    _exit(0);
}

TEST(ProfileCrash, KilledWhileSavingTheProfileKeepsOneWholeSave) {
    kv::test::TempDir dir;
    // Nothing of this process's store may be shared with the children.
    kv::PrefsStore::Instance().CloseWithoutSaving();
    const auto file = dir.path() / kv::PrefsStore::kFileName;
    kv::test::KillLoop(
        100, 77, [&](int fd) { PlayForever(dir.path(), fd); },
        [&](int64_t lastReported, int kill) -> int64_t {
            sqlite3* db = nullptr;
            // Opened for writing too, because SQLite may have to recover from a journal that the
            // kill left behind.
            EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
            EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
            EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok")
                << "after kill " << kill;
            sqlite3_finalize(st);
            std::map<std::string, int64_t> found;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
            for (const char* key : kSavedKeys) {
                sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
                if (sqlite3_step(st) == SQLITE_ROW) found[key] = sqlite3_column_int64(st, 0);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            sqlite3_close(db);

            // Checked before the lookup below, because operator[] would add a missing key with the
            // value 0.
            EXPECT_EQ(found.size(), std::size(kSavedKeys)) << "after kill " << kill;
            int64_t gen = found["totalGames"];
            for (auto& [key, value] : found) EXPECT_EQ(value, gen) << key << " after kill " << kill;
            EXPECT_GE(gen, lastReported) << "after kill " << kill;
            // The child may die between the commit and its report. With 41 reported, both 41 and
            // 42 are right, while 40 would be a lost save.
            EXPECT_LE(gen, lastReported + 1) << "after kill " << kill;
            return gen;
        });
}

}  // namespace
