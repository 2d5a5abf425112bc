// Whole-game frame cost: the real runner, headless, with the autopilot on an endless run.
//
//   bench_game_bench [seconds of game time, default 180] [--offscreen]
//
// Prints the median and 99th percentile of Engine::Tick (game logic + physics; drawing too with
// --offscreen), the heap allocations per frame once the run is under way (every frame after the
// first 20 s, and the steady frames as the run's summary counts them: no segment copied, no
// analytics event), and the frames per second of the whole loop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"
#include "bench/AllocCounter.h"
#include "nlohmann/json.hpp"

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
    const std::string summary = (dir / "summary.json").string();
    std::vector<const char*> args = {"korvane",   "--headless",     "--autoplay",   "--seed",    "11",
                                     "--seconds", secs.c_str(),     "--data-dir",   dir.c_str(), "--level",
                                     "endless:0", "--summary-json", summary.c_str()};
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
    double steady = -1;
    long long steadyCounted = 0;
    try {
        std::ifstream in(summary);
        nlohmann::json j = nlohmann::json::parse(in);
        steady = j.at("allocations_per_steady_frame").get<double>();
        steadyCounted = j.at("steady_frames_counted").get<long long>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game_bench: no run summary in %s: %s\n", summary.c_str(), e.what());
        return 1;
    }
    std::sort(ticks.begin(), ticks.end());
    double median = ticks[ticks.size() / 2] * 1e6;
    double p99 = ticks[size_t(double(ticks.size()) * 0.99)] * 1e6;
    std::printf(
        "game_bench%s: frames=%zu median_tick_us=%.1f p99_tick_us=%.1f allocs_per_frame=%.3f "
        "allocs_per_steady_frame=%.4f (%lld steady frames) loop_fps=%.1f\n",
        offscreen ? " (offscreen 1280x720)" : "", ticks.size(), median, p99,
        double(steadyAllocs) / double(std::max(1LL, steadyFrames)), steady, steadyCounted,
        double(ticks.size() + warmup) / wall);
    std::filesystem::remove_all(dir);
    return rc;
}
