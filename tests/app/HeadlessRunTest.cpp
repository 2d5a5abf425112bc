// The real executable, headless with the autopilot: it starts in the main menu, chooses a level
// there, plays for minutes (traffic spawns and is dodged), comes back through the post-run screens
// and plays again; the profile is written, and a seed replays the whole ten minutes exactly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct Result {
    int exitCode = -1;
    std::string stdoutText;
    nlohmann::json summary;
};

Result RunKorvane(const std::string& args, const fs::path& dir) {
    fs::create_directories(dir);
    fs::path json = dir / "summary.json";
    fs::path out = dir / "stdout.txt";
    // A run that does not end on its own is a failure, not a hung test.
    std::string cmd = "timeout -s KILL 300 " + std::string(KORVANE_BINARY_DIR) + "/korvane " + args +
                      " --data-dir '" + dir.string() + "' --summary-json '" + json.string() + "' > '" +
                      out.string() + "' 2> '" + (dir / "stderr.txt").string() + "'";
    Result r;
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream so(out);
    std::stringstream ss;
    ss << so.rdbuf();
    r.stdoutText = ss.str();
    std::ifstream js(json);
    if (js) r.summary = nlohmann::json::parse(js, nullptr, false);
    return r;
}

long long OutboxRows(const fs::path& db) {
    sqlite3* h = nullptr;
    long long n = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM analytics_outbox", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n;
}

// The error lines of a data folder's log, to say what went wrong when a run logs errors.
std::string LoggedErrors(const fs::path& dir) {
    std::ifstream in(dir / "korvane.log");
    std::string line, out;
    while (std::getline(in, line))
        if (line.find("[error]") != std::string::npos) out += line + "\n";
    return out;
}

fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("korvane_app_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    return p;
}
}  // namespace

TEST(HeadlessRun, TenMinutesOfAutoplayFromTheMenuAreReproducible) {
    // The autopilot leaves a run through the pause menu after five minutes of driving, so ten
    // minutes from the menu hold at least two runs.
    const std::string args = "--headless --autoplay --seed 8 --seconds 600";
    fs::path a = TempDir("a"), b = TempDir("b");
    Result r1 = RunKorvane(args, a);
    ASSERT_EQ(r1.exitCode, 0) << r1.stdoutText;
    ASSERT_TRUE(r1.summary.is_object()) << r1.stdoutText;
    const auto& s = r1.summary;
    EXPECT_GE(s["game_seconds"].get<double>(), 599.0);
    // Runs chosen in the menu: more than one, each named by its level.
    EXPECT_GE(s["runs"].get<int>(), 2);
    ASSERT_EQ(s["levels_played"].size(), s["runs"].get<size_t>());
    for (const auto& l : s["levels_played"])
        EXPECT_EQ(l.get<std::string>().rfind("level_endless_", 0), 0u) << l;
    EXPECT_GT(s["distance"].get<double>(), 10000.0);
    EXPECT_GT(s["trucks_spawned"].get<long long>(), 50);
    // The car earns its score from chests.
    EXPECT_GT(s["chests_collected"]["gold"].get<int>(), 0);
    EXPECT_GT(s["chests_collected"]["boost"].get<int>(), 0);
    EXPECT_TRUE(s["police_spawned"].is_number());
    EXPECT_GT(s["top_speed_kmh"].get<double>(), 150.0);
    EXPECT_TRUE(s["profile_written"].get<bool>());
    EXPECT_EQ(s["log_errors"].get<int>(), 0);
    EXPECT_TRUE(s["items_bought"].is_array());
    EXPECT_GE(s["cash_spent"].get<long long>(), 0);
    EXPECT_TRUE(fs::exists(a / "prefs.db"));
    EXPECT_NE(r1.stdoutText.find("korvane: level="), std::string::npos);
    // A fresh profile starts at the splash, drives a first run with the tutorial from the menu and
    // comes back to the menu.
    std::vector<std::string> scenes = s["scenes"].get<std::vector<std::string>>();
    ASSERT_GE(scenes.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(scenes.begin(), scenes.begin() + 5),
        (std::vector<std::string>{"splash", "main_menu", "loadingScene", "level_fast_road", "main_menu"}));
    EXPECT_TRUE(s["tutorial_shown"].get<bool>());
    EXPECT_TRUE(s["achievements"].is_array());
    // Most of the run is steady play, and its frames never allocate: not the bosses after the
    // first, their missiles, the spare car, nor traffic at a new peak.
    EXPECT_GT(s["steady_frames_counted"].get<long long>(), 10000);
    EXPECT_EQ(s["allocations_per_steady_frame"].get<double>(), 0.0);

    // The run's events wait in the outbox; the second run sends its own to a local collector
    // (when python3 is there to be one) and leaves none behind.
    EXPECT_GT(s["analytics_events"].get<long long>(), 5);
    // A finished run also leaves attribute and currency rows beside its events.
    EXPECT_GE(OutboxRows(a / "prefs.db"), s["analytics_events"].get<long long>());
    FILE* collector = nullptr;
    int collectorPid = 0;
    if (std::system("python3 -c 'import http.server' >/dev/null 2>&1") == 0) {
        std::string cmd =
            "python3 -u '" + std::string(KORVANE_SOURCE_DIR) + "/tests/net/otlp_test_server.py' ''";
        collector = popen(cmd.c_str(), "r");
        int port = 0;
        if (collector && std::fscanf(collector, "%d %d", &port, &collectorPid) == 2) {
            fs::create_directories(b);
            std::ofstream(b / "services.json") << R"({"analytics.endpoint": "http://127.0.0.1:)" << port
                                               << R"(", "analytics.idle_wait_s": 0.2})";
        }
    }
    Result r2 = RunKorvane(args, b);
    ASSERT_EQ(r2.exitCode, 0);
    // Field for field but the wall clock's frame rate, which is the machine's, not the game's.
    nlohmann::json s1 = r1.summary, s2 = r2.summary;
    EXPECT_GT(s1["fps"].get<double>(), 0);
    EXPECT_EQ(s1["render_scale"].get<double>(), 1.0);  // nothing drawn: nothing scaled
    EXPECT_GT(s1["fps_last_600"].get<double>(), 0);
    for (const char* k : {"fps", "fps_last_600"}) {
        s1.erase(k);
        s2.erase(k);
    }
    EXPECT_EQ(s1.dump(), s2.dump());
    if (collectorPid > 0) {
        EXPECT_EQ(OutboxRows(b / "prefs.db"), 0);
        kill(collectorPid, SIGTERM);
        int accepted = 0;
        char line[65536];
        while (std::fgets(line, sizeof line, collector))
            if (std::string(line).rfind("accept", 0) == 0) ++accepted;
        EXPECT_GT(accepted, 0);
    } else {
        std::printf("python3 is missing: the upload half of this run was not tried\n");
    }
    if (collector) pclose(collector);
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(HeadlessRun, ALevelFlagStartsThatLevelDirectly) {
    fs::path d = TempDir("level");
    Result r = RunKorvane("--headless --autoplay --level career:1 --seed 3 --seconds 5", d);
    ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
    EXPECT_EQ(r.summary["runs"].get<int>(), 1);
    EXPECT_EQ(r.summary["levels_played"], nlohmann::json::array({"level_career_1"}));
    fs::remove_all(d);
}

// A profile grows over many runs (fuel used up, the free tank had, no cash): every run on it must
// still play its time, whatever window the profile leads to.
TEST(HeadlessRun, TenRunsInARowOnOneDataFolderEachReachTheirSeconds) {
    fs::path d = TempDir("ten");
    for (int run = 1; run <= 10; ++run) {
        Result r = RunKorvane("--headless --autoplay --seed 11 --seconds 120", d);
        ASSERT_TRUE(r.summary.is_object()) << "run " << run << ": " << r.stdoutText;
        EXPECT_EQ(r.exitCode, 0) << "run " << run << ": " << r.stdoutText;
        EXPECT_GE(r.summary["game_seconds"].get<double>(), 119.99) << "run " << run << ": " << r.stdoutText;
        EXPECT_FALSE(r.summary["stood_still"].get<bool>()) << "run " << run << ": " << r.summary.dump();
        EXPECT_EQ(r.summary["log_errors"].get<int>(), 0) << "run " << run << ":\n" << LoggedErrors(d);
        if (HasFailure()) break;
    }
    fs::remove_all(d);
}

namespace {
int StoredInt(const fs::path& db, const char* key) {
    sqlite3* h = nullptr;
    int v = -1;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return v;
}

void StoreInt(const fs::path& db, const char* key, int value) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, value);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(h);
}
}  // namespace

// A profile with savings: the autopilot spends them in the shop before driving, on abilities and
// packs, keeps the price of a tank, and the summary lists what it bought.
TEST(HeadlessRun, TheAutopilotSpendsItsSavingsInTheShop) {
    fs::path d = TempDir("shop");
    ASSERT_EQ(RunKorvane("--headless --autoplay --seed 11 --seconds 2", d).exitCode, 0);
    const fs::path db = d / "prefs.db";
    StoreInt(db, "totalScore", 20000);
    Result r = RunKorvane("--headless --autoplay --seed 11 --seconds 20", d);
    ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
    ASSERT_TRUE(r.summary.is_object());
    const auto& items = r.summary["items_bought"];
    ASSERT_TRUE(items.is_array());
    EXPECT_GE(items.size(), 3u) << r.summary.dump();
    long long spent = r.summary["cash_spent"].get<long long>();
    EXPECT_GT(spent, 0);
    int cash = StoredInt(db, "totalScore");
    EXPECT_GE(cash, 500) << "the price of a tank stays";
    // What is left is the savings less what was spent, plus the run's cash and the menu's rewards.
    EXPECT_GE(cash, 20000 - spent);
    EXPECT_LE(cash, 20000 - spent + r.summary["cash_earned"].get<long long>() + 1000);
    EXPECT_GT(StoredInt(db, "NITRO CAPACITYabilities"), 0);
    EXPECT_EQ(r.summary["log_errors"].get<int>(), 0);
    fs::remove_all(d);
}

namespace {
// Starts korvane with its standard error on a pipe; returns the pid.
pid_t Spawn(const std::vector<std::string>& args, int& stderrFd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 1);
        std::string bin = std::string(KORVANE_BINARY_DIR) + "/korvane";
        std::vector<char*> argv{bin.data()};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    stderrFd = fds[0];
    return pid;
}

// Reads standard error until a line holds `text`; false when the stream ends first.
bool WaitForLine(int fd, const std::string& text) {
    std::string seen;
    char buf[512];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) {
        seen.append(buf, size_t(n));
        if (seen.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string StoredText(const fs::path& db, const std::string& key) {
    sqlite3* d = nullptr;
    std::string out;
    if (sqlite3_open_v2(db.c_str(), &d, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(d, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                if (const unsigned char* t = sqlite3_column_text(st, 0))
                    out = reinterpret_cast<const char*>(t);
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(d);
    return out;
}
}  // namespace

// Nobody answers the window of an empty tank: the run does not end quietly but fails, saying where
// it stood.
TEST(HeadlessRun, ARunThatStandsStillFailsNamingWhereItStood) {
    fs::path d = TempDir("still");
    ASSERT_EQ(RunKorvane("--headless --frames 1", d).exitCode, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((d / "prefs.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES('gas', 0.0)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Result r = RunKorvane("--headless --level endless:0 --seed 5 --seconds 60", d);
    EXPECT_EQ(r.exitCode, 3) << r.stdoutText;
    ASSERT_TRUE(r.summary.is_object()) << r.stdoutText;
    EXPECT_TRUE(r.summary["stood_still"].get<bool>());
    const auto& state = r.summary["stood_still_state"];
    ASSERT_TRUE(state.is_object()) << r.summary.dump();
    EXPECT_EQ(state["window"], "FirstTimeGas");
    EXPECT_EQ(state["scene"], "level_fast_road");
    EXPECT_EQ(state["time_scale"].get<double>(), 0);
    EXPECT_LT(r.summary["game_seconds"].get<double>(), 60);
    std::ifstream log(d / "korvane.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("the game stood still"), std::string::npos) << text.str();
    fs::remove_all(d);
}

class HeadlessRunSignal : public ::testing::TestWithParam<int> {};

// A stop signal ends the run as closing the window does: the profile is saved (a killed
// process leaves none of this run in it) and the summary says the run was interrupted.
TEST_P(HeadlessRunSignal, EndsTheRunWithTheProfileSavedAndTheSummaryWritten) {
    const int sig = GetParam();
    fs::path d = TempDir("signal" + std::to_string(sig));
    fs::create_directories(d);
    const fs::path json = d / "summary.json";
    int err = -1;
    pid_t pid = Spawn({"--headless", "--autoplay", "--timings", "--seed", "3", "--seconds", "100000",
                       "--data-dir", d.string(), "--summary-json", json.string()},
                      err);
    ASSERT_GT(pid, 0);
    const bool inLevel = WaitForLine(err, "level '");
    ::kill(pid, inLevel ? sig : SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(err);
    ASSERT_TRUE(inLevel) << "the run never reached its level";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);

    std::ifstream js(json);
    ASSERT_TRUE(js) << "no summary";
    nlohmann::json s = nlohmann::json::parse(js, nullptr, false);
    ASSERT_TRUE(s.is_object());
    EXPECT_TRUE(s["interrupted"].get<bool>());
    EXPECT_EQ(s["signal"].get<int>(), sig);
    EXPECT_GT(s["frames"].get<long long>(), 0);
    EXPECT_TRUE(s["profile_written"].get<bool>());
    for (const char* field : {"game_seconds", "distance", "stars", "hits_by_kind", "stood_still"})
        EXPECT_TRUE(s.contains(field)) << field;

    const fs::path db = d / "prefs.db";
    EXPECT_EQ(StoredText(db, "number_of_sessions"), "1");
    // The profile is written whole only by the final save this early in a run.
    const std::string gas = StoredText(db, "gas");
    ASSERT_FALSE(gas.empty()) << "the run's fuel was not saved";
    EXPECT_LE(std::stod(gas), 1.0);
    EXPECT_FALSE(StoredText(db, "level_endless_0attempts").empty());
    fs::remove_all(d);
}

INSTANTIATE_TEST_SUITE_P(Stop, HeadlessRunSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

TEST(HeadlessRun, BadFlagsExitWithUsage) {
    fs::path d = TempDir("bad");
    for (const char* flags : {"--frobnicate", "--seconds inf", "--seconds nan", "--seconds 1e308",
                              "--seconds 5x", "--seconds 0x10", "--fixed-dt 1e-40", "--fixed-dt 1e-300",
                              "--fixed-dt 0.5", "--frames 99999999999999999999", "--frames 12abc",
                              "--seed -1", "--size 640x360x", "--at-frame 1e3 --screenshot a.png"}) {
        Result r = RunKorvane(std::string("--headless ") + flags, d);
        EXPECT_EQ(r.exitCode, 2) << flags;
        std::ifstream e(d / "stderr.txt");
        std::stringstream text;
        text << e.rdbuf();
        EXPECT_NE(text.str().find("usage: korvane"), std::string::npos) << flags << ": " << text.str();
    }
    fs::remove_all(d);
}

// A screenshot at a frame is what such a run is for: it ends there unless asked to go on.
TEST(HeadlessRun, AScreenshotAtAFrameEndsTheRun) {
    fs::path d = TempDir("shot");
    Result r =
        RunKorvane("--headless --seed 2 --screenshot '" + (d / "shot.png").string() + "' --at-frame 30", d);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.summary.is_object()) << r.stdoutText;
    EXPECT_EQ(r.summary["frames"].get<long long>(), 30);
    Result more = RunKorvane(
        "--headless --seed 2 --frames 60 --screenshot '" + (d / "shot.png").string() + "' --at-frame 30", d);
    ASSERT_TRUE(more.summary.is_object()) << more.stdoutText;
    EXPECT_EQ(more.summary["frames"].get<long long>(), 60);
    fs::remove_all(d);
}
