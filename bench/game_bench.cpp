// Whole-game frame cost: the real runner, headless, with the autopilot on an endless run.
//
//   bench_game_bench [seconds of game time, default 180] [--offscreen]
//
// Prints the median and 99th percentile of Engine::Tick (game logic + physics; drawing too with
// --offscreen), the heap allocations per frame once the run is under way, and the frames per
// second of the whole loop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"
#include "bench/AllocCounter.h"

int main(int argc, char** argv) {
    ProcessStart();
    double seconds = 180;
    bool offscreen = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--offscreen") == 0)
            offscreen = true;
        else
            seconds = std::atof(argv[i]);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvane_game_bench";
    std::filesystem::remove_all(dir);
    std::string secs = std::to_string(seconds);
    std::vector<const char*> args = {"korvane",   "--headless", "--autoplay", "--seed",
                                     "11",        "--seconds",  secs.c_str(), "--data-dir",
                                     dir.c_str(), "--level",    "endless:0"};
    if (offscreen) args.push_back("--offscreen");
    Options o;
    std::string err;
    if (!ParseOptions(int(args.size()), args.data(), o, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 2;
    }
    GameApp app(o);
    std::vector<double> ticks;
    ticks.reserve(size_t(seconds * 61));
    long long steadyFrames = 0, steadyAllocs = 0, lastAllocs = 0;
    const long long warmup = 60 * 20;  // past the start, the loading scene and the first traffic
    app.SetFrameObserver([&](long long frame, double tick) {
        long long now = bench::Allocations();
        if (frame >= warmup) {
            ticks.push_back(tick);
            ++steadyFrames;
            steadyAllocs += now - lastAllocs;
        }
        lastAllocs = bench::Allocations();
    });
    auto t0 = std::chrono::steady_clock::now();
    int rc = app.Run();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (ticks.empty()) return rc ? rc : 1;
    std::sort(ticks.begin(), ticks.end());
    double median = ticks[ticks.size() / 2] * 1e6;
    double p99 = ticks[size_t(double(ticks.size()) * 0.99)] * 1e6;
    std::printf(
        "game_bench%s: frames=%zu median_tick_us=%.1f p99_tick_us=%.1f allocs_per_frame=%.3f loop_fps=%.1f\n",
        offscreen ? " (offscreen 1280x720)" : "", ticks.size(), median, p99,
        double(steadyAllocs) / double(std::max(1LL, steadyFrames)), double(ticks.size() + warmup) / wall);
    std::filesystem::remove_all(dir);
    return rc;
}
