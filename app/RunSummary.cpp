#include "app/RunSummary.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"

std::string RunSummary::Line() const {
    std::ostringstream s;
    s << "korvane: level=" << level << " seed=" << seed << " frames=" << frames << " seconds=" << gameSeconds
      << " distance=" << static_cast<long long>(distance) << " top_kmh=" << static_cast<long long>(topSpeedKmh + 0.5) << " score=" << score
      << " cash=" << cashEarned << " wrecks=" << wrecks << " continues=" << continues
      << " trucks=" << trucksSpawned << " hits={";
    bool first = true;
    for (auto& [k, v] : hitsByKind) {
        s << (first ? "" : ",") << k << ":" << v;
        first = false;
    }
    s << "} stars=" << stars << " errors=" << logErrors;
    return s.str();
}

std::string RunSummary::Json() const {
    nlohmann::json j;
    j["level"] = level;
    j["seed"] = seed;
    j["frames"] = frames;
    j["game_seconds"] = gameSeconds;
    j["distance"] = distance;
    j["top_speed_kmh"] = topSpeedKmh;
    j["score"] = score;
    j["cash_earned"] = cashEarned;
    j["wrecks"] = wrecks;
    j["continues"] = continues;
    j["trucks_spawned"] = trucksSpawned;
    j["hits_by_kind"] = hitsByKind;
    j["stars"] = stars;
    j["profile_written"] = profileWritten;
    j["log_errors"] = logErrors;
    return j.dump(2);
}

void RunTracker::Frame(kv::Engine& engine) { (void)engine; }

void RunTracker::Finish(kv::Engine& engine, RunSummary& out) const {
    (void)engine;
    out.topSpeedKmh = topSpeed_;
    out.distance = distance_;
}
