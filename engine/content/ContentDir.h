// Where the game's content lives. One lookup serves every reader of content (scenes, sounds,
// fonts, the remote values file), so a build tree, an installed prefix and a prefix moved
// elsewhere all find theirs:
//   1. the folder set by SetContentDir (tests),
//   2. $KORVANE_CONTENT_DIR when set and not empty,
//   3. relative to the running executable: <exe>/../share/korvane (an installed prefix), then
//      <exe>/content, <exe>/../content and <exe>/../../content (the build tree, whose configure
//      step links content/ into the build folder for the game, the tests and the benchmarks).
// A folder counts as content when it holds scenes/.
#pragma once

#include <string>

namespace kv::content {

std::string ContentDir();
void SetContentDir(std::string dir);

// The folder of the running executable (from /proc/self/exe); empty when it cannot be read.
std::string ExecutableDir();
// The content folder found relative to an executable in `exeDir`; empty when there is none.
std::string ContentDirBesides(const std::string& exeDir);

}  // namespace kv::content
