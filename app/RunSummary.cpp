/*
 * Gathers what a run did and writes it out as one text line or as a JSON object. RunTracker
 * samples the game's live managers on each Frame call. Those counters start over with a new level
 * scene or car, so it banks the old count when it sees a new source, and its Finish adds banked
 * and current counts into a RunSummary. SteadyFrames measures allocations separately: Before picks
 * a candidate frame and notes two counters, After accepts or rejects it, and Finish turns the
 * accepted frames into an average.
 */
#include "app/RunSummary.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/alloc/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/analytics/AnalyticsClient.h"
#include "game/mobs/MobManager.h"
#include "game/modes/Achievements.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/Tutorial.h"
#include "game/pickups/ChestManager.h"
#include "game/player/CarCollisions.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/player/PowerupUse.h"
#include "game/profile/GameSettings.h"
#include "game/ui/GuiManager.h"
#include "game/world/WorldManager.h"

// A manager or window that is absent leaves its field at the default: an empty window, or killed
// as false.
GameState GameState::Read(kv::Engine& engine) {
    GameState g;
    g.scene = engine.activeSceneName();
    if (GuiManager* gm = GuiManager::instance())
        if (kv::SceneObject* w = gm->currentPanel.get()) g.window = w->name;
    g.timeScale = kv::Time::timeScale();
    g.gameSeconds = kv::Time::timeAsDouble();
    g.gas = GameSettings::gas();
    g.cash = GameSettings::Cash();
    g.health = GameSettings::health();
    if (PlayerManager* pm = PlayerManager::instance()) g.killed = pm->killed();
    return g;
}

std::string GameState::Line() const {
    std::ostringstream s;
    s << "scene=" << scene << " window=" << (window.empty() ? "none" : window) << " time_scale=" << timeScale
      << " gas=" << gas << " cash=" << cash << " health=" << health << " killed=" << (killed ? 1 : 0)
      << " game_seconds=" << gameSeconds;
    return s.str();
}

std::string RunSummary::Line() const {
    std::ostringstream s;
    // Distance is cut to a whole number and top speed is rounded: 1234.9 prints as 1234, while
    // 87.6 prints as 88.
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
    s << "} police=" << policeSpawned << " chests={";
    first = true;
    for (auto& [k, v] : chestsCollected) {
        s << (first ? "" : ",") << k << ":" << v;
        first = false;
    }
    // The map is const here, so operator[] is not available, and at() throws on a missing key.
    // Testing count() first makes an unused powerup print 0.
    s << "} powerups={phantom:" << (powerupsUsed.count("phantom") ? powerupsUsed.at("phantom") : 0)
      << ",shield:" << (powerupsUsed.count("shield") ? powerupsUsed.at("shield") : 0) << "}";
    s << " stars=" << stars << " chopper=" << bosses.chopperDefeated << "/" << bosses.chopperSpawned
      << " plane=" << bosses.planeDefeated << "/" << bosses.planeSpawned
      << " missiles=" << bosses.missilesFired << " missile_hits=" << bosses.missileHits
      << " career_success=" << (careerSuccess ? "true" : "false") << " runs=" << runs
      << " errors=" << logErrors;
    if (signal) s << " interrupted=" << signal;
    if (stoodStill) s << " stood_still={" << stoodStill->Line() << "}";
    return s.str();
}

// nlohmann::json keeps object keys sorted, so the order of these assignments does not reach the
// output. dump() throws if a string is not valid UTF-8.
std::string RunSummary::Json() const {
    nlohmann::json j;
    j["version"] = version;
    j["replay"] = replay.empty() ? nlohmann::json(nullptr) : nlohmann::json(replay);
    j["level"] = level;
    j["seed"] = seed;
    j["frames"] = frames;
    j["game_seconds"] = gameSeconds;
    j["distance"] = distance;
    j["top_speed_kmh"] = topSpeedKmh;
    j["score"] = score;
    j["cash_earned"] = cashEarned;
    j["wrecks"] = wrecks;
    j["lane_changes"] = laneChanges;
    j["continues"] = continues;
    j["trucks_spawned"] = trucksSpawned;
    j["hits_by_kind"] = hitsByKind;
    j["police_spawned"] = policeSpawned;
    j["chests_collected"] = chestsCollected;
    j["powerups_used"] = powerupsUsed;
    j["cash_spent"] = cashSpent;
    j["items_bought"] = itemsBought;
    j["stars"] = stars;
    j["runs"] = runs;
    j["levels_played"] = levelsPlayed;
    j["garage_purchases"] = garagePurchases;
    j["career_success"] = careerSuccess;
    j["career_stars"] = careerStars;
    // Nested braces become an object only while every element is a pair that starts with a string.
    // One bare value among them would turn the whole list into an array.
    j["bosses"] = {
        {"chopper", {{"spawned", bosses.chopperSpawned}, {"defeated", bosses.chopperDefeated}}},
        {"plane", {{"spawned", bosses.planeSpawned}, {"defeated", bosses.planeDefeated}}},
        {"missiles_fired", bosses.missilesFired},
        {"missile_hits", bosses.missileHits},
    };
    j["profile_written"] = profileWritten;
    j["profile_found"] = profileFound;
    j["log_errors"] = logErrors;
    j["analytics_events"] = analyticsEvents;
    j["allocations_per_steady_frame"] = allocationsPerSteadyFrame;
    j["steady_frames_counted"] = steadyFramesCounted;
    j["interrupted"] = signal != 0;
    j["signal"] = signal;
    j["stood_still"] = stoodStill.has_value();
    if (stoodStill) {
        const GameState& g = *stoodStill;
        j["stood_still_state"] = {{"scene", g.scene},
                                  {"window", g.window},
                                  {"time_scale", g.timeScale},
                                  {"gas", g.gas},
                                  {"cash", g.cash},
                                  {"health", g.health},
                                  {"killed", g.killed},
                                  {"game_seconds", g.gameSeconds}};
    } else {
        // The key stays present as null, so a reader can look it up without testing for it first.
        j["stood_still_state"] = nullptr;
    }
    j["achievements"] = achievements;
    j["tutorial_shown"] = tutorialShown;
    j["scenes"] = scenes;
    j["fps"] = fps;
    j["fps_last_600"] = fpsLast600;
    j["render_scale"] = renderScale;
    return j.dump(2);
}

namespace {
// A missing world counts as 0 copies, which lets Before and After compare the figure without a
// null check.
int SegmentCopies() {
    WorldManager* w = WorldManager::instance();
    return w ? w->segmentCopiesMade() : 0;
}
}  // namespace

void SteadyFrames::Before(kv::Engine& engine) {
    if (engine.activeScene().handle != sceneHandle_) {
        sceneHandle_ = engine.activeScene().handle;
        sceneFrames_ = 0;
    }
    ++sceneFrames_;
    // Cleared ahead of the early returns, so After cannot count this frame on the strength of an
    // earlier one.
    candidate_ = false;
    // With kSettleFrames at 600, the 601st frame of a scene is the first that can count. rfind
    // from position 0 is a prefix test.
    if (sceneFrames_ <= kSettleFrames || engine.activeSceneName().rfind("level_", 0) != 0) return;
    if (!(kv::Time::timeScale() > 0)) return;
    if (GuiManager* gm = GuiManager::instance(); gm && gm->currentPanel.get()) return;
    candidate_ = true;
    segmentCopies_ = SegmentCopies();
    events_ = AnalyticsRuntime::EventsSent();
}

bool SteadyFrames::After(kv::Engine& engine, long long allocations) {
    // The frame itself may have changed the scene, copied a segment, sent an event or opened a
    // window, so the conditions are tested again before its allocations are added.
    if (!candidate_ || engine.activeScene().handle != sceneHandle_) return false;
    if (SegmentCopies() != segmentCopies_ || AnalyticsRuntime::EventsSent() != events_) return false;
    if (GuiManager* gm = GuiManager::instance(); gm && gm->currentPanel.get()) return false;
    ++frames_;
    allocations_ += allocations;
    return true;
}

// The average covers accepted frames alone: 30 allocations over 1200 frames give 0.025. With no
// accepted frames it is 0, which avoids a division by zero, so read it together with
// steadyFramesCounted.
void SteadyFrames::Finish(RunSummary& out) const {
    out.steadyFramesCounted = frames_;
    if (!kv::AllocCounter::Counting())
        out.allocationsPerSteadyFrame = -1;
    else
        out.allocationsPerSteadyFrame = frames_ ? double(allocations_) / double(frames_) : 0;
}

// Meant to run once per frame, since wrecks, lane changes and distance come from differences
// against the previous call. The car's figures come last, behind returns that skip them while
// there is no player or car.
void RunTracker::Frame(kv::Engine& engine) {
    // Stays ahead of the early returns below, so purchases are followed on frames without a player
    // too.
    purchases_.Frame(engine);
    if (engine.activeScene().handle != sceneHandle_) {
        sceneHandle_ = engine.activeScene().handle;
        scenes_.push_back(engine.activeSceneName());
        // Every level has its own spawner: bank what the last one spawned.
        trucksBanked_ += trucks_;
        // With 3 trucks in one level and 4 in the next, 3 are banked, trucks_ climbs from 0 to 4,
        // and Finish reports 7.
        trucks_ = 0;
    }
    if (MobManager* mm = MobManager::instance()) {
        trucks_ = std::max(trucks_, mm->trucksSpawned);
        // A new scene (its spawner may reuse the old one's address) starts counting from zero.
        if (mm != lastMobs_ || mm->policeSpawned < police_ - policeBefore_) {
            // police_ - policeBefore_ is the last reading of the current spawner. With police_ at
            // 5 and policeBefore_ at 2 that is 3, so a reading of 0 means a restart: policeBefore_
            // becomes 5 and the total goes on from there.
            policeBefore_ = police_;
            lastMobs_ = mm;
        }
        police_ = policeBefore_ + mm->policeSpawned;
        const MobManager::AirBossTally& t = mm->airBosses;
        const auto& was = bossesNow_;
        // A new level scene's spawner (it may reuse the old one's address) counts from zero.
        const bool fresh = t.chopperSpawned + t.planeSpawned + t.missilesFired <
                           was.chopperSpawned + was.planeSpawned + was.missilesFired;
        // Must come before bossesNow_ is overwritten below, as that holds the last reading of the
        // old spawner. On the first pass it is all zeros and adds nothing.
        if (mm != lastSpawner_ || fresh) {
            auto& d = bossesDone_;
            const auto& n = bossesNow_;
            d.chopperSpawned += n.chopperSpawned;
            d.chopperDefeated += n.chopperDefeated;
            d.planeSpawned += n.planeSpawned;
            d.planeDefeated += n.planeDefeated;
            d.missilesFired += n.missilesFired;
            d.missileHits += n.missileHits;
            lastSpawner_ = mm;
        }
        bossesNow_ = {t.chopperSpawned, t.chopperDefeated, t.planeSpawned,
                      t.planeDefeated,  t.missilesFired,   t.missileHits};
    }
    if (ChestManager* cm = ChestManager::instance()) {
        // The names follow the index order of collected, which must not hold more than these nine
        // entries, or the lookups run past the array.
        static const char* const kKinds[] = {"explosive",  "health",       "boost", "damage", "gold",
                                             "damage_air", "damage_crane", "MB",    "drum"};
        bool fresh = cm != lastChests_;
        for (size_t i = 0; i < cm->collected.size() && !fresh; ++i) {
            auto it = chestsNow_.find(kKinds[i]);
            // One kind reading lower than last time is enough to show that the counts have started
            // over.
            fresh = it != chestsNow_.end() && cm->collected[i] < it->second;
        }
        if (fresh) {
            for (auto& [k, v] : chestsNow_) chestsBefore_[k] += v;
            // Emptied once banked, or Finish would add the same chests twice.
            chestsNow_.clear();
            lastChests_ = cm;
        }
        for (size_t i = 0; i < cm->collected.size(); ++i) chestsNow_[kKinds[i]] = cm->collected[i];
    }
    PlayerManager* pm = PlayerManager::instance();
    if (!pm) return;
    // Every level scene (a restart loads it again) brings a new run state: one run.
    if (lastRun_.get() != static_cast<kv::Component*>(pm) &&
        engine.activeSceneName().rfind("level_", 0) == 0) {
        // A handle rather than a bare address, so a new run state placed where a destroyed one
        // stood still counts as a run.
        lastRun_ = static_cast<kv::Component*>(pm);
        ++runs_;
        Level* l = LevelsManager::last_level();
        levels_.push_back(l ? l->name() : engine.activeSceneName());
    }
    if (pm->careerSucceeded() && !careerSuccess_) {
        // Set once: the stars belong to the first success seen, and later runs do not replace
        // them.
        careerSuccess_ = true;
        careerStars_ = GameSettings::lastStars();
    }
    bool killed = pm->killed();
    // Only the change counts, so a car that stays killed for 100 frames is one wreck.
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
        // Position and lane restart from the new car. Otherwise the jump between the two cars
        // could pass for distance driven or a lane change.
        lastZ_ = car->transform().position().z;
        lastLane_ = car->track();
    }
    if (car->track() != lastLane_) ++laneChanges_;
    lastLane_ = car->track();
    if (CarCollisions* cc = pm->carCollisions()) {
        // These are running totals of the car, so they replace the last reading instead of adding
        // to it.
        curSide_ = cc->sideHits;
        curRear_ = cc->rearHits;
        curFront_ = cc->frontHits;
    }
    double z = car->transform().position().z;
    // Only forward movement adds up, but lastZ_ follows the car backwards too: going from 100 to
    // 98 and then 101 adds 0 and then 3.
    if (z > lastZ_) distance_ += z - lastZ_;
    lastZ_ = z;
    if (kv::Rigidbody* rb = car->body()) {
        double kmh = double(rb->velocity().z) * GameSettings::convert;
        topSpeed_ = std::max(topSpeed_, kmh);
    }
}

// Leaves the tracker unchanged and fills only the fields it knows; level, seed and frames, for
// instance, are not touched.
void RunTracker::Finish(kv::Engine& engine, RunSummary& out) const {
    (void)engine;
    out.analyticsEvents = AnalyticsRuntime::EventsSent();
    out.topSpeedKmh = topSpeed_;
    out.distance = distance_;
    out.wrecks = wrecks_;
    out.laneChanges = laneChanges_;
    out.continues = continues_;
    out.trucksSpawned = trucksBanked_ + trucks_;
    out.policeSpawned = police_;
    out.chestsCollected = chestsBefore_;
    for (auto& [k, v] : chestsNow_) out.chestsCollected[k] += v;
    // Adding 0 creates a missing key without changing an existing count, so these five kinds are
    // listed even when no chest was collected.
    for (const char* k : {"gold", "boost", "damage", "health", "MB"}) out.chestsCollected[k] += 0;
    out.hitsByKind = {{"side", side_ + curSide_}, {"rear", rear_ + curRear_}, {"front", front_ + curFront_}};
    out.score = PlayerManager::Score::value();
    // A run still on the road has not banked its cash yet: count what its score will bring.
    PlayerManager* pm = PlayerManager::instance();
    // A score of 500 with doublePack() at 1 gives 1000, and with 0 it gives 500. The casts widen
    // the product to long long before it can overflow an int.
    out.cashEarned = pm && !pm->saved() ? (long long)PlayerManager::Score::value() *
                                              ((long long)GameSettings::doublePack() + 1)
                                        : GameSettings::CashErnedForNewScore();
    out.stars = GameSettings::lastStars();
    out.runs = runs_;
    out.levelsPlayed = levels_;
    out.careerSuccess = careerSuccess_;
    out.careerStars = careerStars_;
    out.powerupsUsed = {{"phantom", PowerupUse::phantom()}, {"shield", PowerupUse::shield()}};
    out.cashSpent = purchases_.cashSpent();
    out.itemsBought = purchases_.shopItems();
    out.garagePurchases = purchases_.garageItems();
    const auto &d = bossesDone_, &n = bossesNow_;
    // The values are matched by position, so their order must follow the declaration of Bosses.
    out.bosses = {d.chopperSpawned + n.chopperSpawned, d.chopperDefeated + n.chopperDefeated,
                  d.planeSpawned + n.planeSpawned,     d.planeDefeated + n.planeDefeated,
                  d.missilesFired + n.missilesFired,   d.missileHits + n.missileHits};
    out.achievements = Achievements::EarnedTitles();
    out.tutorialShown = Tutorial::StartedThisSession() > 0;
    out.scenes = scenes_;
}
