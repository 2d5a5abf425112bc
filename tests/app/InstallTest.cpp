// The game as a player gets it: installed with `cmake --install` into a prefix, the prefix moved
// elsewhere, and the installed executable run from an unrelated folder with no hint of where its
// content is. It must find everything relative to itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
// Gives the command's own exit code, or -1 when the shell did not exit normally, so a check
// against 0 fails either way.
int Shell(const std::string& cmd) {
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, so a failed run still gets as far as its
// assertion message.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The process id keeps test processes running side by side apart; leftovers under the same name
// are removed first.
fs::path Scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("korvane_install_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}
}  // namespace

TEST(Install, MovedPrefixRunsFromAnotherFolder) {
    const fs::path root = Scratch("prefix");
    const fs::path first = root / "first", moved = root / "elsewhere" / "korvane";
    ASSERT_EQ(Shell("cmake --install '" + std::string(KORVANE_BINARY_DIR) + "' --prefix '" + first.string() +
                    "' > '" + (root / "install.log").string() + "' 2>&1"),
              0)
        << Slurp(root / "install.log");

    for (const char* f :
         {"bin/korvane", "share/korvane/scenes/main_menu.json", "share/doc/korvane/copyright",
          "share/applications/korvane.desktop", "share/icons/hicolor/scalable/apps/korvane.svg"})
        EXPECT_TRUE(fs::exists(first / f)) << f << " is not installed";

    // rename does not create the folders above its target, so the parent must exist first. Both
    // paths lie under one root, which keeps the move within one filesystem.
    fs::create_directories(moved.parent_path());
    fs::rename(first, moved);
    const fs::path elsewhere = root / "cwd", data = root / "data", json = root / "summary.json";
    fs::create_directories(elsewhere);
    // The working folder is empty and KORVANE_CONTENT_DIR is taken out of the environment, so
    // neither can lead the program to its content. A run still going after 300 seconds is killed,
    // which gives a nonzero status here instead of a hung test.
    std::string cmd = "cd '" + elsewhere.string() + "' && env -u KORVANE_CONTENT_DIR timeout -s KILL 300 '" +
                      (moved / "bin" / "korvane").string() +
                      "' --headless --autoplay --seed 3 --seconds 30 --data-dir '" + data.string() +
                      "' --summary-json '" + json.string() + "' > '" + (root / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(Shell(cmd), 0) << Slurp(root / "out.txt");

    // With exceptions off, a missing or broken summary parses to a discarded value; is_object is
    // then false and the program's output is shown.
    nlohmann::json s = nlohmann::json::parse(Slurp(json), nullptr, false);
    ASSERT_TRUE(s.is_object()) << Slurp(root / "out.txt");
    EXPECT_FALSE(s["level"].get<std::string>().empty());
    EXPECT_GE(s["game_seconds"].get<double>(), 30.0);
    EXPECT_GT(s["distance"].get<double>(), 100.0);
    EXPECT_GT(s["trucks_spawned"].get<long long>(), 0) << "no traffic: the level's content was not found";
    EXPECT_EQ(s["log_errors"], 0) << Slurp(data / "korvane.log");
    EXPECT_FALSE(s["version"].get<std::string>().empty());
    fs::remove_all(root);
}

TEST(Install, VersionIsPrintedLoggedFirstAndInTheSummary) {
    const fs::path root = Scratch("version");
    const std::string bin = std::string(KORVANE_BINARY_DIR) + "/korvane";
    ASSERT_EQ(Shell(bin + " --version > '" + (root / "v.txt").string() + "'"), 0);
    std::string printed = Slurp(root / "v.txt");
    ASSERT_EQ(printed.rfind("korvane ", 0), 0u) << printed;
    // Skips the 8 characters of "korvane " and stops before the newline: in "korvane 1.2" the
    // newline is at 11, so 3 characters, "1.2", are taken.
    const std::string version = printed.substr(8, printed.find('\n') - 8);
    EXPECT_FALSE(version.empty());

    // The scratch folder doubles as the data folder and holds no log yet, so the first line read
    // below comes from this run.
    ASSERT_EQ(Shell(bin + " --headless --frames 5 --data-dir '" + root.string() + "' --summary-json '" +
                    (root / "s.json").string() + "' > /dev/null 2>&1"),
              0);
    nlohmann::json s = nlohmann::json::parse(Slurp(root / "s.json"), nullptr, false);
    EXPECT_EQ(s["version"], version);
    std::string log = Slurp(root / "korvane.log");
    std::string firstLine = log.substr(0, log.find('\n'));
    EXPECT_NE(firstLine.find("korvane " + version), std::string::npos) << firstLine;
    fs::remove_all(root);
}
