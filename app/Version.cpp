/*
 * Returns the version the build defined, or "unknown" without one.
 */
#include "app/Version.h"

#ifndef KORVANE_VERSION
#define KORVANE_VERSION "unknown"
#endif

std::string KorvaneVersion() {
    return KORVANE_VERSION;
}
