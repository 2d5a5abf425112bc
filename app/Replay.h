// A run kept to be watched again: what shaped it (seed, level, frame step, the wall clock and
// the profile it started from) and every input event, frame by frame, as the input layer
// applied it. Played back with the same frame step, the run goes exactly as it went.
//
// The file is text: a first line "korvane-replay <version>", a JSON line with the run's
// settings, one line per event ("e <frame> <type> <key> <x> <y> <finger>", floats as their bit
// patterns so nothing is rounded), and a last line "end <events> <checksum>" (FNV-1a of all that
// comes before it), so a truncated or damaged file is told from a whole one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/Input.h"

struct Replay {
    static constexpr int kVersion = 1;
    static constexpr int kKept = 10;  // runs kept in the data folder's replays/

    std::string gameVersion;
    uint64_t seed = 0;
    std::string level;
    float frameStep = 1.f / 60.f;
    bool fixedStep = true;     // false: a window run in real time, which cannot be replayed exactly
    long long frames = 0;      // frames the run lasted
    int64_t wallClockUtc = 0;  // the wall clock at the start, in DateTime ticks, and its zone offset
    int64_t wallClockOffset = 0;
    nlohmann::json profile = nlohmann::json::object();  // key -> [kind, value]
    struct Event {
        long long frame = 0;
        kv::Input::RawEvent e;
    };
    std::vector<Event> events;

    std::string Text() const;
    // Reads a replay file; on any fault returns false with one line saying what is wrong.
    static bool Read(const std::filesystem::path& file, Replay& out, std::string& error);
    static bool Parse(const std::string& text, Replay& out, std::string& error);
    bool Write(const std::filesystem::path& file, std::string& error) const;

    // The profile store's values, and back into it.
    static nlohmann::json SnapshotProfile();
    void RestoreProfile() const;
};

// Keeps the newest `keep` replays (*.kvreplay) in `dir`, removing older ones.
void KeepNewestReplays(const std::filesystem::path& dir, int keep);
