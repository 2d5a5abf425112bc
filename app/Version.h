// The game's version, as the build was given it (the project's version in CMakeLists.txt).
#pragma once

#include <string>

std::string KorvaneVersion();
