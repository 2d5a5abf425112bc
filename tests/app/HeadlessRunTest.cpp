// The real executable, headless with the autopilot: the run goes on for minutes, traffic spawns
// and is dodged, the profile is written, and a seed replays the run exactly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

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
    std::string cmd = std::string(KORVANE_BINARY_DIR) + "/korvane " + args + " --data-dir '" + dir.string() +
                      "' --summary-json '" + json.string() + "' > '" + out.string() + "' 2> '" +
                      (dir / "stderr.txt").string() + "'";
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

fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("korvane_app_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    return p;
}
}  // namespace

TEST(HeadlessRun, TenMinutesOfAutoplayAreReproducible) {
    const std::string args = "--headless --autoplay --seed 7 --seconds 600";
    fs::path a = TempDir("a"), b = TempDir("b");
    Result r1 = RunKorvane(args, a);
    ASSERT_EQ(r1.exitCode, 0) << r1.stdoutText;
    ASSERT_TRUE(r1.summary.is_object()) << r1.stdoutText;
    const auto& s = r1.summary;
    EXPECT_GE(s["game_seconds"].get<double>(), 599.0);
    EXPECT_GT(s["distance"].get<double>(), 10000.0);
    EXPECT_GT(s["trucks_spawned"].get<long long>(), 50);
    EXPECT_GT(s["top_speed_kmh"].get<double>(), 150.0);
    EXPECT_TRUE(s["profile_written"].get<bool>());
    EXPECT_EQ(s["log_errors"].get<int>(), 0);
    EXPECT_TRUE(fs::exists(a / "prefs.db"));
    EXPECT_NE(r1.stdoutText.find("korvane: level="), std::string::npos);

    // The run's events wait in the outbox; the second run sends its own to a local collector
    // (when python3 is there to be one) and leaves none behind.
    EXPECT_GT(s["analytics_events"].get<long long>(), 5);
    EXPECT_EQ(OutboxRows(a / "prefs.db"), s["analytics_events"].get<long long>());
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
    EXPECT_EQ(r1.summary.dump(), r2.summary.dump());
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

TEST(HeadlessRun, BadFlagsExitWithUsage) {
    fs::path d = TempDir("bad");
    Result r = RunKorvane("--headless --frobnicate", d);
    EXPECT_EQ(r.exitCode, 2);
    fs::remove_all(d);
}
