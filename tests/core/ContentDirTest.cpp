// Where an executable finds its content: an installed prefix, the build tree's folders (the game,
// the tests, the benchmarks, the fuzz targets), and nothing found when nothing is there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/content/ContentDir.h"

namespace fs = std::filesystem;
using kv::content::ContentDirBesides;

TEST(ContentDir, FoundRelativeToTheExecutable) {
    const fs::path root = fs::temp_directory_path() / ("korvane_contentdir_" + std::to_string(::getpid()));
    struct Case {
        const char* content;  // where scenes/ is put
        const char* exeDir;
    } cases[] = {
        {"prefix/share/korvane", "prefix/bin"},
        {"build/content", "build"},
        {"build/content", "build/tests"},
        {"build/content", "build/tests/fuzz"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root / c.content / "scenes");
        fs::create_directories(root / c.exeDir);
        EXPECT_EQ(fs::path(ContentDirBesides((root / c.exeDir).string())), fs::canonical(root / c.content))
            << c.exeDir;
    }
    // A folder named content without scenes in it is not the game's content.
    fs::remove_all(root);
    fs::create_directories(root / "bin" / "content");
    EXPECT_EQ(ContentDirBesides((root / "bin").string()), "");
    EXPECT_EQ(ContentDirBesides(""), "");
    fs::remove_all(root);
}

TEST(ContentDir, EnvironmentAndOverrideComeFirst) {
    const char* was = std::getenv("KORVANE_CONTENT_DIR");
    const std::string before = was ? was : "";
    kv::content::SetContentDir("");
    ::setenv("KORVANE_CONTENT_DIR", "/somewhere/else", 1);
    EXPECT_EQ(kv::content::ContentDir(), "/somewhere/else");
    kv::content::SetContentDir("/set/by/a/test");
    EXPECT_EQ(kv::content::ContentDir(), "/set/by/a/test");
    kv::content::SetContentDir("");
    ::unsetenv("KORVANE_CONTENT_DIR");
    // The test binary itself sits in the build tree, beside the linked content folder.
    EXPECT_TRUE(fs::exists(fs::path(kv::content::ContentDir()) / "scenes" / "main_menu.json"))
        << kv::content::ContentDir();
    if (was) ::setenv("KORVANE_CONTENT_DIR", before.c_str(), 1);
}
