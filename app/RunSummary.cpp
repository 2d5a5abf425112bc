#include "app/RunSummary.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/mobs/MobManager.h"
#include "game/player/CarCollisions.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/player/PowerupUse.h"
#include "game/profile/GameSettings.h"

std::string RunSummary::Line() const {
    std::ostringstream s;
    s << "korvane: level=" << level << " seed=" << seed << " frames=" << frames << " seconds=" << gameSeconds
      << " distance=" << static_cast<long long>(distance)
      << " top_kmh=" << static_cast<long long>(topSpeedKmh + 0.5) << " score=" << score
      << " cash=" << cashEarned << " wrecks=" << wrecks << " continues=" << continues
      << " trucks=" << trucksSpawned << " hits={";
    bool first = true;
    for (auto& [k, v] : hitsByKind) {
        s << (first ? "" : ",") << k << ":" << v;
        first = false;
    }
    s << "} powerups={phantom:" << (powerupsUsed.count("phantom") ? powerupsUsed.at("phantom") : 0)
      << ",shield:" << (powerupsUsed.count("shield") ? powerupsUsed.at("shield") : 0) << "}";
    s << " stars=" << stars << " errors=" << logErrors;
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
    j["powerups_used"] = powerupsUsed;
    j["stars"] = stars;
    j["profile_written"] = profileWritten;
    j["log_errors"] = logErrors;
    return j.dump(2);
}

void RunTracker::Frame(kv::Engine& engine) {
    (void)engine;
    if (MobManager* mm = MobManager::instance()) trucks_ = std::max(trucks_, mm->trucksSpawned);
    PlayerManager* pm = PlayerManager::instance();
    if (!pm) return;
    bool killed = pm->killed();
    if (killed && !wasKilled_) ++wrecks_;
    if (!killed && wasKilled_) ++continues_;
    wasKilled_ = killed;
    CarMovement* car = pm->carMovement();
    if (!car) return;
    if (car != lastCar_) {
        // A continue makes a new car where the old one fell: keep the old car's hits.
        side_ += curSide_;
        rear_ += curRear_;
        front_ += curFront_;
        curSide_ = curRear_ = curFront_ = 0;
        lastCar_ = car;
        lastZ_ = car->transform().position().z;
    }
    if (CarCollisions* cc = pm->carCollisions()) {
        curSide_ = cc->sideHits;
        curRear_ = cc->rearHits;
        curFront_ = cc->frontHits;
    }
    double z = car->transform().position().z;
    if (z > lastZ_) distance_ += z - lastZ_;
    lastZ_ = z;
    if (kv::Rigidbody* rb = car->body()) {
        double kmh = double(rb->velocity().z) * GameSettings::convert;
        topSpeed_ = std::max(topSpeed_, kmh);
    }
}

void RunTracker::Finish(kv::Engine& engine, RunSummary& out) const {
    (void)engine;
    out.topSpeedKmh = topSpeed_;
    out.distance = distance_;
    out.wrecks = wrecks_;
    out.continues = continues_;
    out.trucksSpawned = trucks_;
    out.hitsByKind = {{"side", side_ + curSide_}, {"rear", rear_ + curRear_}, {"front", front_ + curFront_}};
    out.score = PlayerManager::Score::value();
    out.cashEarned = GameSettings::CashErnedForNewScore();
    out.stars = GameSettings::lastStars();
    out.powerupsUsed = {{"phantom", PowerupUse::phantom()}, {"shield", PowerupUse::shield()}};
}
