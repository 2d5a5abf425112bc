// Kept runs: autopilot runs recorded and played back give the same summary, field for field;
// damaged replay files are refused with one line and status 2; the data folder keeps ten.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Replay.h"

namespace fs = std::filesystem;

namespace {
struct KorvaneRun {
    int exitCode = -1;
    std::string err;
    nlohmann::json summary;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

KorvaneRun Korvane(const std::string& args, const fs::path& dir) {
    fs::create_directories(dir);
    fs::path json = dir / "summary.json";
    fs::remove(json);
    std::string cmd = "timeout -s KILL 300 " + std::string(KORVANE_BINARY_DIR) + "/korvane " + args +
                      " --data-dir '" + dir.string() + "' --summary-json '" + json.string() +
                      "' > /dev/null 2> '" + (dir / "stderr.txt").string() + "'";
    int status = std::system(cmd.c_str());
    KorvaneRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = Slurp(dir / "stderr.txt");
    if (fs::exists(json)) r.summary = nlohmann::json::parse(Slurp(json), nullptr, false);
    return r;
}

fs::path Scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("korvane_replay_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}
// A profile's savings, written into its store as a player who earned them would have them.
void StoreCash(const fs::path& db, int cash) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO prefs(key, value) VALUES('totalScore', ?1)", -1, &st,
                       nullptr);
    sqlite3_bind_int(st, 1, cash);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(h);
}
}  // namespace

// One level driven directly, and a run from the main menu on a profile with savings: it shops
// (abilities, packs) before its first run, leaves that run after five minutes, shops again with
// what the run banked, visits the garage, and drives a second run. Both replay field for field.
TEST(Replay, AutopilotRunsReplayToTheSameSummary) {
    struct Case {
        const char* name;
        std::string args;
        int savings;  // cash in the profile before the run; 0: a fresh profile
    } cases[] = {
        {"level", "--seed 21 --level endless:0 --seconds 180", 0},
        {"menu", "--seed 6 --seconds 330", 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path d = Scratch(c.name);
        const fs::path file = d / "run.kvreplay";
        size_t kept = 1;
        if (c.savings > 0) {
            ASSERT_EQ(Korvane("--headless --autoplay --seed 1 --seconds 2", d / "live").exitCode, 0);
            StoreCash(d / "live" / "prefs.db", c.savings);
            ++kept;
        }
        KorvaneRun rec =
            Korvane("--headless --autoplay " + c.args + " --record '" + file.string() + "'", d / "live");
        ASSERT_EQ(rec.exitCode, 0) << rec.err;
        ASSERT_TRUE(fs::exists(file));
        // The data folder keeps its own copy too.
        EXPECT_EQ(
            size_t(std::distance(fs::directory_iterator(d / "live" / "replays"), fs::directory_iterator{})),
            kept);

        KorvaneRun play = Korvane("--headless --replay '" + file.string() + "'", d / "watch");
        ASSERT_EQ(play.exitCode, 0) << play.err;
        ASSERT_TRUE(play.summary.is_object());
        EXPECT_EQ(play.summary["replay"], file.string());
        EXPECT_TRUE(rec.summary["replay"].is_null());
        nlohmann::json a = rec.summary, b = play.summary;
        a.erase("replay");
        b.erase("replay");
        for (const char* k : {"fps", "fps_last_600"}) {  // the machine's speed, not the game's
            a.erase(k);
            b.erase(k);
        }
        for (auto& [k, v] : a.items()) EXPECT_EQ(v, b[k]) << "summary field " << k;
        EXPECT_EQ(a.size(), b.size());
        EXPECT_GT(a["distance"].get<double>(), 1000.0) << "the run did not drive";
        EXPECT_EQ(a["log_errors"].get<int>(), 0);
        if (c.savings > 0) {
            // The run did what it is here for: shopping before and between runs, in the garage too.
            EXPECT_GE(a["runs"].get<int>(), 2) << a.dump();
            EXPECT_GT(a["cash_spent"].get<long long>(), 0);
            EXPECT_GE(std::count(a["items_bought"].begin(), a["items_bought"].end(), "nitro"), 2)
                << "no shopping after the first run: " << a["items_bought"].dump();
            EXPECT_FALSE(a["garage_purchases"].empty()) << "the seed's trips never bought in the garage";
        }
        // Watching a run leaves the player's profile and replays as they were.
        EXPECT_FALSE(fs::exists(d / "watch" / "prefs.db"));
        fs::remove_all(d);
    }
}

TEST(Replay, DamagedFilesAreRefusedWithOneLineAndStatusTwo) {
    const fs::path d = Scratch("bad");
    const fs::path good = d / "good.kvreplay";
    ASSERT_EQ(
        Korvane("--headless --autoplay --seed 4 --seconds 5 --record '" + good.string() + "'", d / "rec")
            .exitCode,
        0);
    const std::string text = Slurp(good);
    ASSERT_GT(text.size(), 200u);
    Replay parsed;
    std::string err;
    ASSERT_TRUE(Replay::Parse(text, parsed, err)) << err;
    std::string flipped = text;
    flipped[text.size() / 2] ^= 0x01;
    std::string wrongVersion = text;
    wrongVersion.replace(0, 16, "korvane-replay 9");
    struct Case {
        const char* name;
        std::string content;
        const char* says;
    } cases[] = {
        {"empty", "", "empty"},
        {"truncated", text.substr(0, text.size() / 2), "cut short"},
        {"wrong version", wrongVersion, "version 9"},
        {"garbage",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0garbage\n\xff\xfe",
                     20),
         "not a korvane replay"},
        {"damaged", flipped, "damaged"},
        {"missing", "", "cannot read"},
    };
    for (const Case& c : cases) {
        fs::path f = d / (std::string(c.name) + ".kvreplay");
        if (std::string(c.name) != "missing") std::ofstream(f, std::ios::binary) << c.content;
        KorvaneRun r = Korvane("--headless --replay '" + f.string() + "'", d / "play");
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        EXPECT_TRUE(r.summary.is_null()) << c.name << ": a refused replay reported a run";
    }
    fs::remove_all(d);
}

TEST(Replay, TheDataFolderKeepsTheNewestTen) {
    const fs::path d = Scratch("ten");
    for (int i = 0; i < 13; ++i)
        std::ofstream(d /
                      ("run-2026010" + std::to_string(i / 10) + "-" + std::to_string(i % 10) + ".kvreplay"))
            << "x";
    std::ofstream(d / "notes.txt") << "kept";
    KeepNewestReplays(d, Replay::kKept);
    int left = 0;
    for (auto& e : fs::directory_iterator(d)) left += e.path().extension() == ".kvreplay";
    EXPECT_EQ(left, 10);
    EXPECT_FALSE(fs::exists(d / "run-20260100-0.kvreplay"));
    EXPECT_TRUE(fs::exists(d / "run-20260101-2.kvreplay"));
    EXPECT_TRUE(fs::exists(d / "notes.txt"));
    fs::remove_all(d);
}
