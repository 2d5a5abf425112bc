// The level's scenario scheduler: before the first frame it starts the one long routine of the
// current level's scenario, which plays phases forever. Each phase asks the traffic spawner for a
// generation mode, the road for an environment group (0 normal road, 1 dropping-truck road,
// 2 boss road, 3 crane road) and the camera for a view, then waits on a timer, on the road being
// clear of traffic, on the boss road being laid, or on a fight's end (bossActive turning false).
// The scheduler never spawns anything itself.
//
// Contract:
// - One scheduler per level scene; instance() is it from creation until it is destroyed.
// - bossActive is set by the boss phases and cleared by whoever ends the fight (the pursuit's end,
//   the plane's or the chopper's destruction); a phase waiting out a fight waits until then.
// - The two hide flags are read from the store at creation; their setters write through at once.
// - Everything the scheduler touches in other subsystems is looked up when used; a piece missing
//   from the scene is skipped (no traffic: the road reads as clear; no road: the boss road reads
//   as reached, logged once), so a scenario never stalls on a missing manager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/mobs/GenerationMode.h"
#include "game/modes/Level.h"

class GamemodeManager : public kv::Component {
    KV_COMPONENT(GamemodeManager)
  public:
    static constexpr const char* HidePursuitJokerKey = "HidePursuitJoker";
    static constexpr const char* HideGoldrunTatianaKey = "HideGoldrunTatiana";

    GamemodeManager() = default;
    GamemodeManager(const GamemodeManager& o) : kv::Component(o) {}

    static GamemodeManager* instance();

    bool bossActive = false;

    bool hidePursuitJoker() const { return hidePursuitJoker_; }
    void hidePursuitJoker(bool value);
    bool hideGoldrunTatiana() const { return hideGoldrunTatiana_; }
    void hideGoldrunTatiana(bool value);

    // The phase routine running now (for the debug overlay and tests).
    const std::string& currentPhase() const { return currentPhase_; }
    // The scenario started by Start; none until then or for an unknown scenario.
    const std::string& currentScenario() const { return currentScenario_; }

    // Mode setters.
    void NormalTrucks();
    void PolicePatrol();
    void Nothing();
    kv::WaitForSeconds DroppingTrucks(float time);
    kv::WaitForSeconds GoldTrucks(float time);
    void MotherfuckingPlane();
    void MotherfuckingChopper();
    void ChangeEnviroment_and_Camera(GenerationMode gameModeGoal);

    // Phase routines.
    kv::Routine GenerateNormalTruks(float time);
    kv::Routine GenerateNormalTruks2(float time);
    kv::Routine GenerateDropingTruks(float time);
    kv::Routine GenerateGoldTruks(float time);
    kv::Routine GeneratePolice(float time);
    kv::Routine Cranes(float time);
    kv::Routine CranesCoroutine();
    kv::Routine ChopperEnumerator();
    kv::Routine PlaneEnumerator();
    kv::Routine PursuitEnumerator();
    kv::Routine ThiefTruck();
    kv::Routine GoldrunEnumerator();
    kv::Routine WeitForGenerationEnd();

    // Scenario routines.
    kv::Routine GenerationScenarioNormal();
    kv::Routine GenerationScenarioPursuitRun();
    kv::Routine GenerationScenarioGoldRun();
    kv::Routine GenerationScenarioEscapeRun();
    kv::Routine GenerationScenarioTest();

    // Whether a Normal cycle opens with a chopper fight after this many finished runs.
    static bool ChopperOpensCycle(int totalGames);
    // Starts the scenario routine of a scenario; false (nothing started) for an unknown value.
    bool StartScenario(Level::ScenarioType scenario);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // What a scenario resets before each of its phases.
    enum ResetFlags : unsigned { kInverse = 1, kCrane = 2, kOnlyGold = 4 };
    kv::Routine RunCycles(std::string scenario, unsigned resets,
                          void (GamemodeManager::*buildCycle)(int cycle, std::vector<kv::Routine>& phases));
    // Each fills `phases` (empty on entry) with the cycle's phases in order.
    void NormalCycle(int cycle, std::vector<kv::Routine>& phases);
    void PursuitRunCycle(int cycle, std::vector<kv::Routine>& phases);
    void GoldRunCycle(int cycle, std::vector<kv::Routine>& phases);
    void EscapeRunCycle(int cycle, std::vector<kv::Routine>& phases);
    void ResetSwitches(unsigned resets);

    // Waits.
    kv::Routine WaitPausedIfGenerationOff();
    kv::Routine WaitForBossRoad(bool extraWaitWhenOff);
    kv::Routine WaitOutTheFight();
    kv::Routine ClearTraffic();

    // The other subsystems, as the scheduler sees them.
    void SetTargetMode(GenerationMode m);
    bool GenerationOff() const;
    bool TrafficRemains() const;
    int TrafficCount() const;
    void RequestEnvironmentGroup(int group);
    bool BossRoadLaid();
    void SetCameraNormal();
    void SetCameraDropping();
    void SetCameraPursuit();
    void WindOn();
    void WindOff();

    void Phase(const char* name) { currentPhase_ = name; }

    bool hidePursuitJoker_ = false;
    bool hideGoldrunTatiana_ = false;
    bool warnedNoRoad_ = false;
    std::string currentPhase_;
    std::string currentScenario_;
};
