// What saving the profile and reading the preferences store cost, in microseconds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "game/profile/GameSettings.h"

namespace {

struct BenchDir {
    std::filesystem::path path;
    BenchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
        kv::PrefsStore::Instance().Open(path);
        GameSettings::Restart();
        GameSettings::Save();
    }
    ~BenchDir() {
        kv::PrefsStore::Instance().Close();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A save point at the end of a run: every profile key written, one durable transaction.
void BM_FullProfileSave(benchmark::State& state) {
    BenchDir dir;
    int i = 0;
    for (auto _ : state) {
        GameSettings::Cash(++i);
        GameSettings::totalGames() = i;
        GameSettings::Save();
    }
}
BENCHMARK(BM_FullProfileSave)->Unit(benchmark::kMicrosecond);

// The same writes committed by the store's timer in the middle of play (no fsync).
void BM_TimedFlushOfAProfileSave(benchmark::State& state) {
    BenchDir dir;
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    int i = 0;
    for (auto _ : state) {
        s.SetInt("totalScore", ++i);
        s.SetInt("totalGames", i);
        s.SetInt("nitro", i % 40);
        s.SetInt("health", i % 9);
        s.SetFloat("gas", float(i % 100) / 100);
        s.Tick(s.AutoSaveDelay());
    }
}
BENCHMARK(BM_TimedFlushOfAProfileSave)->Unit(benchmark::kMicrosecond);

void BM_ReadStoredKey(benchmark::State& state) {
    BenchDir dir;
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    for (int k = 0; k < 500; ++k) s.SetInt("CarPossesion" + std::to_string(k), k);
    s.Save();
    for (auto _ : state) benchmark::DoNotOptimize(s.GetInt("SpoilerPossesion1 FrontSpoiler 1", 0));
}
BENCHMARK(BM_ReadStoredKey)->Unit(benchmark::kMicrosecond);

void BM_ReadProfileValue(benchmark::State& state) {
    BenchDir dir;
    for (auto _ : state) benchmark::DoNotOptimize(GameSettings::Cash());
}
BENCHMARK(BM_ReadProfileValue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
