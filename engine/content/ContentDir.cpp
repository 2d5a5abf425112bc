/*
 * Finds the content folder by trying an override, then the environment, then places relative to
 * the executable. The first two are looked at on each call and taken as given, without the test
 * for scenes/; the search runs once and its result is kept.
 */
#include "engine/content/ContentDir.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace kv::content {
namespace {

// A static inside a function exists from its first use, so the override can be set even while
// other statics are being initialised.
std::string& DirOverride() {
    static std::string d;
    return d;
}

bool IsContent(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p / "scenes", ec);
}

}  // namespace

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

std::string ContentDirBesides(const std::string& exeDir) {
    if (exeDir.empty()) return {};
    const fs::path e(exeDir);
    // The first match wins, so an installed share folder comes before a content folder next to the
    // executable.
    for (const fs::path& p :
         {e / ".." / "share" / "korvane", e / "content", e / ".." / "content", e / ".." / ".." / "content"}) {
        if (!IsContent(p)) continue;
        std::error_code ec;
        // Takes out the ".." steps and follows links; if that fails, the path is still usable as
        // built.
        fs::path canon = fs::weakly_canonical(p, ec);
        return (ec ? p : canon).string();
    }
    return {};
}

std::string ContentDir() {
    if (!DirOverride().empty()) return DirOverride();
    if (const char* env = std::getenv("KORVANE_CONTENT_DIR"); env && *env) return env;
    // The executable does not move while it runs.
    static const std::string found = [] {
        std::string exeDir = ExecutableDir();
        std::string dir = ContentDirBesides(exeDir);
        if (dir.empty()) {
            Log::Error("ContentDir", "no content folder beside the executable in '" + exeDir +
                                         "' (looked in ../share/korvane, content, ../content); set "
                                         "KORVANE_CONTENT_DIR to the folder holding scenes/");
            // The last resort is relative to the working directory. It is kept like a found
            // folder, so the error is logged once.
            dir = "content";
        }
        return dir;
    }();
    return found;
}

void SetContentDir(std::string dir) {
    DirOverride() = std::move(dir);
}

}  // namespace kv::content
