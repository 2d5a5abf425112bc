// The korvane command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool help = false;
    bool version = false;   // print the version and leave
    bool headless = false;  // null renderer, no window
    bool autoplay = false;  // a bot drives
    std::optional<uint64_t> seed;
    long long frames = -1;  // stop after this many frames (-1: no limit)
    double seconds = -1;    // stop after this much game time (-1: no limit)
    float fixedDt = 0;      // exact frame step; 0 = real time in a window, 1/60 headless
    std::string level;      // "endless:0" ... "career:2"; empty = the normal start
    std::string controls;  // "swipe" or "buttons": the steering scheme, kept in the profile; empty = as saved
    std::string dataDir;   // empty = the user's data folder
    std::string screenshot;
    long long atFrame = -1;  // frame of the screenshot (-1: the last frame)
    std::string summaryJson;
    std::string recordAudio;  // headless: the mixer's output as a WAV file
    bool offscreen = false;   // draw every frame offscreen, with no window (benchmarks)
    bool swapOnMain = false;  // a window on a software rasterizer swaps on the game's thread
    bool timings = false;     // print start-up timings to standard error
    std::string record;       // also keep the run's replay in this file
    std::string replay;       // play this replay back instead of taking input
    int width = 1280;
    int height = 720;
    // The scene's render scale for this run: -1 the stored setting (full size when the run is for
    // a screenshot, so that shots do not depend on the machine's speed), 0 automatic, else fixed.
    float renderScale = -1;
};

// Parses argv. On a bad flag returns false with a message naming it.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
std::string Usage();
