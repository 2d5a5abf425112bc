// The real executable, headless with the autopilot: the run goes on for minutes, traffic spawns
// and is dodged, the profile is written, and a seed replays the run exactly.
#include <gtest/gtest.h>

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
    // A fresh profile starts at the splash, drives a first run with the tutorial from the menu and
    // comes back to the menu.
    std::vector<std::string> scenes = s["scenes"].get<std::vector<std::string>>();
    ASSERT_GE(scenes.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(scenes.begin(), scenes.begin() + 5),
        (std::vector<std::string>{"splash", "main_menu", "loadingScene", "level_fast_road", "main_menu"}));
    EXPECT_TRUE(s["tutorial_shown"].get<bool>());
    EXPECT_TRUE(s["achievements"].is_array());

    Result r2 = RunKorvane(args, b);
    ASSERT_EQ(r2.exitCode, 0);
    EXPECT_EQ(r1.summary.dump(), r2.summary.dump());
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(HeadlessRun, BadFlagsExitWithUsage) {
    fs::path d = TempDir("bad");
    Result r = RunKorvane("--headless --frobnicate", d);
    EXPECT_EQ(r.exitCode, 2);
    fs::remove_all(d);
}
