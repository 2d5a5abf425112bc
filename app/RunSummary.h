// What a run did, read from the game at the end of a headless run: one line for standard output
// and a JSON object for --summary-json.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/MenuPurchases.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kv {
class Engine;
}

// Where the game stood at one moment: enough to tell which window or state held a run still.
struct GameState {
    std::string scene;
    std::string window;  // the in-level window on screen; empty while playing or outside a level
    double timeScale = 1;
    double gas = 0;
    int cash = 0;
    int health = 0;
    bool killed = false;
    double gameSeconds = 0;

    static GameState Read(kv::Engine& engine);
    std::string Line() const;
};

struct RunSummary {
    std::string version;  // the game's version
    std::string replay;   // the replay file played back; empty for a run played live
    std::string level;
    uint64_t seed = 0;
    long long frames = 0;
    double gameSeconds = 0;
    double distance = 0;
    double topSpeedKmh = 0;
    long long score = 0;
    long long cashEarned = 0;
    int wrecks = 0;
    int laneChanges = 0;  // lane changes the player's car started
    int continues = 0;
    long long trucksSpawned = 0;
    long long policeSpawned = 0;
    std::map<std::string, int> chestsCollected;  // by chest kind
    std::map<std::string, int> hitsByKind;
    int stars = 0;
    int runs = 0;                           // runs started (level scenes entered)
    std::vector<std::string> levelsPlayed;  // their level names, in order
    bool careerSuccess = false;
    int careerStars = 0;                       // the stars of the won mission's run
    std::map<std::string, int> powerupsUsed;   // "phantom", "shield"
    std::vector<std::string> garagePurchases;  // what the garage sold between runs
    long long cashSpent = 0;                   // in the shop between runs
    std::vector<std::string> itemsBought;      // what the shop sold, in order
    // The air bosses: spawned and defeated per kind, the chopper's missiles fired and the hits
    // they gave the car.
    struct Bosses {
        int chopperSpawned = 0, chopperDefeated = 0;
        int planeSpawned = 0, planeDefeated = 0;
        int missilesFired = 0, missileHits = 0;
    } bosses;
    bool profileWritten = false;
    bool profileFound = false;  // the data folder held a profile from an earlier session
    int logErrors = 0;
    long long analyticsEvents = 0;
    int signal = 0;                         // the stop signal that ended the run, 0 if none
    std::optional<GameState> stoodStill;    // where the run stood when it was ended for standing still
    std::vector<std::string> achievements;  // titles earned, stored or not yet
    bool tutorialShown = false;
    std::vector<std::string> scenes;  // the scenes in the order they came up, repeats included
    // Drawing figures, of the machine rather than the game: frames per second of wall clock after
    // the first frame and over the last 600 frames (all of them in a shorter run), and the
    // scene's render scale at the end.
    double fps = 0;
    double fpsLast600 = 0;
    double renderScale = 1;
    // Heap allocations (the whole malloc family, on the frame thread) per steady frame, and the
    // steady frames counted: see SteadyFrames. Negative when this build cannot count.
    double allocationsPerSteadyFrame = 0;
    long long steadyFramesCounted = 0;

    std::string Line() const;
    std::string Json() const;
};

// Counts the heap allocations of steady frames: frames of play in a level scene that has run
// for ten seconds, with no window open and the game not paused, in which the road grew no pool
// of segments and no analytics event was recorded (both make new records by design). Each frame
// is counted from before the engine's tick to after the profile's, on the frame thread.
class SteadyFrames {
  public:
    static constexpr long long kSettleFrames = 600;

    void Before(kv::Engine& engine);
    // True when the frame counted.
    bool After(kv::Engine& engine, long long allocations);
    void Finish(RunSummary& out) const;

  private:
    bool candidate_ = false;
    int sceneHandle_ = -1;
    long long sceneFrames_ = 0;
    int segmentCopies_ = 0;
    long long events_ = 0;
    long long frames_ = 0;
    long long allocations_ = 0;
};

// Tracks the run frame by frame (top speed, distance, wrecks) for the summary.
class RunTracker {
  public:
    void Frame(kv::Engine& engine);
    void Finish(kv::Engine& engine, RunSummary& out) const;

  private:
    double topSpeed_ = 0;
    double lastZ_ = 0;
    double distance_ = 0;
    const void* lastCar_ = nullptr;
    bool wasKilled_ = false;
    int wrecks_ = 0;
    int laneChanges_ = 0;
    int lastLane_ = 0;
    int continues_ = 0;
    int side_ = 0, rear_ = 0, front_ = 0;           // hits of cars already replaced
    int curSide_ = 0, curRear_ = 0, curFront_ = 0;  // hits of the current car
    long long trucks_ = 0;                          // spawned by the current level's spawner
    long long trucksBanked_ = 0;                    // by the spawners of earlier levels
    std::vector<std::string> scenes_;
    int sceneHandle_ = -1;
    kv::Handle<kv::Component> lastRun_;  // the run state of the run being counted (gone: null)
    int runs_ = 0;
    std::vector<std::string> levels_;
    long long police_ = 0;
    // Chests of scenes already left, and of the current one (a new scene starts its own counts).
    std::map<std::string, int> chestsBefore_, chestsNow_;
    const void* lastChests_ = nullptr;
    const void* lastMobs_ = nullptr;
    long long policeBefore_ = 0;
    bool careerSuccess_ = false;
    int careerStars_ = 0;
    // The air-boss tallies of spawners already gone (a new run loads a new level scene) and of
    // the current one.
    RunSummary::Bosses bossesDone_, bossesNow_;
    const void* lastSpawner_ = nullptr;
    MenuPurchases purchases_;
};
