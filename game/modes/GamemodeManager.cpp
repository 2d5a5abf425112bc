/*
 * Schedules what a run throws at the player, as coroutines that play phases one after another.
 * Start() picks a scenario from the level; RunCycles() then asks that scenario's cycle builder for
 * a list of phases, plays them in order and repeats. A phase sets a target mode on the mob
 * manager, requests a road group, adjusts camera and wind, and waits. Boss phases share
 * bossActive: they raise it and wait until code elsewhere lowers it. Missing managers are
 * tolerated, so a scene without some of them still runs its schedule.
 */
#include "game/modes/GamemodeManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/camera/CameraFX.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/mobs/MobManager.h"
#include "game/modes/Achievements.h"
#include "game/modes/LevelsManager.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/pickups/GenerateChests.h"
#include "game/player/ButtonsControl.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/util/SingletonBehaviour.h"
#include "game/world/WorldManager.h"

namespace {

// These four values are indices into the road streamer's groups, so they must follow the order in
// which it holds them.
constexpr int kNormalRoad = 0;
constexpr int kDroppingRoad = 1;
constexpr int kBossRoad = 2;
constexpr int kCraneRoad = 3;
// Must equal Achievements::ClearSkies; if the achievement table is reordered, both have to change.
constexpr int kClearSkies = 9;

using Self = OwnInstance<GamemodeManager>;

}  // namespace

GamemodeManager* GamemodeManager::instance() {
    return Self::Get();
}

void GamemodeManager::Awake() {
    Self::Set(this);
    kv::PrefsStore& store = kv::PrefsStore::Instance();
    // Read in Awake() because Start() launches the scenario, whose cycle builder consults the
    // pursuit flag.
    hidePursuitJoker_ = store.GetInt(HidePursuitJokerKey, 0) != 0;
    hideGoldrunTatiana_ = store.GetInt(HideGoldrunTatianaKey, 0) != 0;
}

void GamemodeManager::Start() {
    if (WorldManager* world = WorldManager::instance()) world->currentIndexListaList = kNormalRoad;
    StartScenario(LevelsManager::currentLevel()->scenario);
}

void GamemodeManager::OnDestroy() {
    StopAllCoroutines();
    // Gives up the registration only if it is still this object's, so a successor that registered
    // earlier keeps its place.
    if (Self::Get() == this) Self::Clear();
}

// The field and the store change together. PursuitRunCycle() reads the field while building a
// cycle, so a change during a run takes effect from the next cycle.
void GamemodeManager::hidePursuitJoker(bool value) {
    hidePursuitJoker_ = value;
    kv::PrefsStore::Instance().SetInt(HidePursuitJokerKey, value ? 1 : 0);
}

void GamemodeManager::hideGoldrunTatiana(bool value) {
    hideGoldrunTatiana_ = value;
    kv::PrefsStore::Instance().SetInt(HideGoldrunTatianaKey, value ? 1 : 0);
}

bool GamemodeManager::StartScenario(Level::ScenarioType scenario) {
    // There is no default case: a value outside the enum falls through to the warning and returns
    // false with no coroutine started.
    switch (scenario) {
        case Level::ScenarioType::Normal:
            StartCoroutine("GenerationScenarioNormal", GenerationScenarioNormal());
            return true;
        case Level::ScenarioType::PursuitRun:
            StartCoroutine("GenerationScenarioPursuitRun", GenerationScenarioPursuitRun());
            return true;
        case Level::ScenarioType::GoldRun:
            StartCoroutine("GenerationScenarioGoldRun", GenerationScenarioGoldRun());
            return true;
        case Level::ScenarioType::EscapeRun:
            StartCoroutine("GenerationScenarioEscapeRun", GenerationScenarioEscapeRun());
            return true;
        case Level::ScenarioType::Test:
            StartCoroutine("GenerationScenarioTest", GenerationScenarioTest());
            return true;
    }
    kv::Log::Warning("GamemodeManager", "scenario " + std::to_string(int(scenario)) +
                                            " is unknown; traffic keeps its first mode for the whole run");
    return false;
}

// Decides whether an extra chopper fight opens each normal cycle, from the number of games played.
// Up to 9 games it is true for 1 and 6. From 10 on the divisor grows with the square root, so the
// hits spread out: 10 (10 % 8), 20 (20 % 9), 32 (32 % 10) and 46 (46 % 11) all leave 2.
bool GamemodeManager::ChopperOpensCycle(int totalGames) {
    if (totalGames <= 9) return totalGames % 5 == 1;
    int root = int(std::sqrt(float(totalGames)));
    return totalGames % (root + 5) == 2;
}

// ---------------------------------------------------------------------------------------------
// The other subsystems

void GamemodeManager::SetTargetMode(GenerationMode m) {
    if (MobManager* mobs = MobManager::instance()) mobs->targetGenerationMode = m;
}

bool GamemodeManager::GenerationOff() const {
    MobManager* mobs = MobManager::instance();
    // Without a mob manager this is false, so the half-second pauses that depend on it are
    // skipped.
    return mobs && !mobs->generationOn;
}

int GamemodeManager::TrafficCount() const {
    MobManager* mobs = MobManager::instance();
    // Counting a missing manager as no traffic lets the loops that wait for an empty road finish.
    return mobs ? mobs->mobCount : 0;
}

bool GamemodeManager::TrafficRemains() const {
    return TrafficCount() > 0;
}

void GamemodeManager::RequestEnvironmentGroup(int group) {
    if (WorldManager* world = WorldManager::instance()) world->currentIndexListaList = group;
}

bool GamemodeManager::BossRoadLaid() {
    WorldManager* world = WorldManager::instance();
    if (!world) {
        if (!warnedNoRoad_)
            kv::Log::Warning("GamemodeManager",
                             "the scene has no road streamer; the boss road counts as laid");
        warnedNoRoad_ = true;
        return true;
    }
    // Compares the group the streamer has reached, not the one requested: the request goes into
    // currentIndexListaList, and this second index has to catch up before a boss may appear.
    return world->currentIndexListaListIter == kBossRoad;
}

void GamemodeManager::SetCameraNormal() {
    if (GameplayCameraManager* cam = GameplayCameraManager::instance()) cam->SetNormalCamera();
}

void GamemodeManager::SetCameraDropping() {
    if (GameplayCameraManager* cam = GameplayCameraManager::instance()) cam->setDroppingCamera();
}

void GamemodeManager::SetCameraPursuit() {
    if (GameplayCameraManager* cam = GameplayCameraManager::instance()) cam->SetPursuitCamera();
}

void GamemodeManager::WindOn() {
    if (CameraFX* fx = CameraFX::instance()) fx->superWindOn();
}

void GamemodeManager::WindOff() {
    if (CameraFX* fx = CameraFX::instance()) fx->superWindOff();
}

// ---------------------------------------------------------------------------------------------
// Mode setters

void GamemodeManager::NormalTrucks() {
    ChangeEnviroment_and_Camera(GenerationMode::NormalTrucks);
    SetTargetMode(GenerationMode::NormalTrucks);
}

void GamemodeManager::PolicePatrol() {
    // Asks for the normal-truck road and camera on purpose: the police mode has no case in
    // ChangeEnviroment_and_Camera() and would leave both as the last phase set them.
    ChangeEnviroment_and_Camera(GenerationMode::NormalTrucks);
    SetTargetMode(GenerationMode::PolicePatrol);
}

void GamemodeManager::Nothing() {
    SetCameraNormal();
    SetTargetMode(GenerationMode::Nothing);
}

// The mode changes as soon as this is called; the returned wait does nothing until the caller
// awaits it.
kv::WaitForSeconds GamemodeManager::DroppingTrucks(float time) {
    ChangeEnviroment_and_Camera(GenerationMode::DroppingTrucks);
    SetTargetMode(GenerationMode::DroppingTrucks);
    return kv::WaitForSeconds(time);
}

kv::WaitForSeconds GamemodeManager::GoldTrucks(float time) {
    // Stays on after the wait has ended. It is cleared by ResetSwitches(), before the next phase
    // in scenarios that pass kOnlyGold.
    GenerateChests::generateOnlyGold = true;
    ChangeEnviroment_and_Camera(GenerationMode::DroppingTrucks);
    SetTargetMode(GenerationMode::DroppingTrucks);
    return kv::WaitForSeconds(time);
}

void GamemodeManager::MotherfuckingPlane() {
    // Has to be raised before WaitOutTheFight() is awaited, or that loop would find no fight and
    // end at once.
    bossActive = true;
    SetTargetMode(GenerationMode::Plane);
}

void GamemodeManager::MotherfuckingChopper() {
    bossActive = true;
    SetTargetMode(GenerationMode::Chopper);
}

void GamemodeManager::ChangeEnviroment_and_Camera(GenerationMode gameModeGoal) {
    // Changes the surroundings but not the target mode, which callers set separately. The plane,
    // chopper, crates and pursuit cases leave the camera alone, and pursuit also inverts the
    // controls.
    switch (gameModeGoal) {
        case GenerationMode::DroppingTrucks:
            SetCameraDropping();
            RequestEnvironmentGroup(kDroppingRoad);
            break;
        case GenerationMode::NormalTrucks:
            SetCameraNormal();
            RequestEnvironmentGroup(kNormalRoad);
            break;
        case GenerationMode::Plane:
        case GenerationMode::Chopper:
            RequestEnvironmentGroup(kBossRoad);
            break;
        case GenerationMode::Crates:
            RequestEnvironmentGroup(kCraneRoad);
            break;
        case GenerationMode::Pursuit:
            RequestEnvironmentGroup(kBossRoad);
            ButtonsControl::inverseControl = true;
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Waits

kv::Routine GamemodeManager::WaitPausedIfGenerationOff() {
    // A single check, not a loop: it adds at most one half-second and then continues even if
    // generation is still off.
    if (GenerationOff()) co_await kv::WaitForSeconds(0.5f);
}

// Polls once a second, or every 1.5 seconds while generation is off and extraWaitWhenOff is set.
// The caller must have requested the boss road first, as nothing in here does.
kv::Routine GamemodeManager::WaitForBossRoad(bool extraWaitWhenOff) {
    while (!BossRoadLaid()) {
        co_await kv::WaitForSeconds(1);
        if (extraWaitWhenOff) co_await WaitPausedIfGenerationOff();
    }
}

kv::Routine GamemodeManager::WaitOutTheFight() {
    while (bossActive) {
        // Normally looks once per frame, but with generation off the extra pause means the end of
        // a fight can be noticed about half a second late.
        co_await kv::WaitForEndOfFrame();
        co_await WaitPausedIfGenerationOff();
    }
}

kv::Routine GamemodeManager::ClearTraffic() {
    while (TrafficRemains()) {
        // Repeated on every pass, so a mode or camera set by other code while the road empties is
        // overridden within a second. If the road is already empty the loop is skipped and the
        // current mode stays in force.
        Nothing();
        co_await kv::WaitForSeconds(1);
    }
}

// ---------------------------------------------------------------------------------------------
// Phase routines

kv::Routine GamemodeManager::WeitForGenerationEnd() {
    co_await WaitPausedIfGenerationOff();
}

kv::Routine GamemodeManager::GenerateNormalTruks(float time) {
    Phase("GenerateNormalTruks");
    NormalTrucks();
    co_await kv::WaitForSeconds(time);
    co_await WeitForGenerationEnd();
}

// Differs from GenerateNormalTruks() in skipping the extra pause after the wait.
kv::Routine GamemodeManager::GenerateNormalTruks2(float time) {
    Phase("GenerateNormalTruks2");
    NormalTrucks();
    co_await kv::WaitForSeconds(time);
}

kv::Routine GamemodeManager::GenerateDropingTruks(float time) {
    Phase("GenerateDropingTruks");
    co_await DroppingTrucks(time);
    co_await WeitForGenerationEnd();
}

kv::Routine GamemodeManager::GenerateGoldTruks(float time) {
    Phase("GenerateGoldTruks");
    co_await GoldTrucks(time);
    co_await WeitForGenerationEnd();
}

kv::Routine GamemodeManager::GeneratePolice(float time) {
    Phase("GeneratePolice");
    PolicePatrol();
    co_await kv::WaitForSeconds(time);
}

kv::Routine GamemodeManager::Cranes(float time) {
    Phase("Cranes");
    // Runs beside this phase, not inside it: the phase keeps its fixed length while the other
    // coroutine watches for the road to thin out.
    StartCoroutine("CranesCoroutine", CranesCoroutine());
    // Players with fewer than 10 games get half as much time again: Cranes(10) waits 15 seconds
    // and Cranes(20) waits 30.
    co_await kv::WaitForSeconds(GameSettings::totalGames() < 10 ? time * 1.5f : time);
    co_await WaitPausedIfGenerationOff();
    // A road that never emptied enough must not switch crane chests on in the next phase.
    StopCoroutine("CranesCoroutine");
    ChestBehaviour::crane = false;
    co_await kv::WaitForSeconds(2.2f);
    co_await WaitPausedIfGenerationOff();
}

kv::Routine GamemodeManager::CranesCoroutine() {
    // New traffic is stopped first, because the loop below is waiting for the number of mobs to
    // fall.
    SetTargetMode(GenerationMode::Nothing);
    ChangeEnviroment_and_Camera(GenerationMode::Crates);
    while (true) {
        // Two stragglers are accepted so that a slow vehicle or two cannot hold up the crates. The
        // count is checked about every 0.1 seconds, and the coroutine ends once the switch is on.
        if (TrafficCount() <= 2) {
            ChestBehaviour::crane = true;
            SetCameraNormal();
            co_return;
        }
        co_await kv::WaitForSeconds(0.1f);
        co_await WaitPausedIfGenerationOff();
    }
}

kv::Routine GamemodeManager::ChopperEnumerator() {
    Phase("ChopperEnumerator");
    // The road is emptied before the boss road is requested, so the chopper's road is not awaited
    // while old traffic is still around.
    co_await ClearTraffic();
    RequestEnvironmentGroup(kBossRoad);
    co_await WaitForBossRoad(true);
    co_await kv::WaitForSeconds(4);
    co_await WaitPausedIfGenerationOff();
    WindOn();
    MotherfuckingChopper();
    co_await WaitOutTheFight();
    // Awarded once the fight is over, however it ended. Later fights change nothing, since
    // checkAndSet() ignores an earned row.
    Achievements::checkAndSet(kClearSkies);
}

kv::Routine GamemodeManager::PlaneEnumerator() {
    Phase("PlaneEnumerator");
    // Unlike the chopper phase, this one does not wait for traffic to clear before asking for the
    // boss road.
    RequestEnvironmentGroup(kBossRoad);
    co_await WaitForBossRoad(true);
    co_await kv::WaitForSeconds(4);
    co_await WaitPausedIfGenerationOff();
    WindOn();
    MotherfuckingPlane();
    co_await WaitOutTheFight();
    WindOff();
    Achievements::checkAndSet(kClearSkies);
}

kv::Routine GamemodeManager::PursuitEnumerator() {
    Phase("PursuitEnumerator");
    SetTargetMode(GenerationMode::Pursuit);
    SetCameraPursuit();
    if (PlayerManager* player = PlayerManager::instance()) player->Nitro.clearNitro();
    co_await kv::WaitForSeconds(1.5f);
    // The controls are inverted here, 1.5 seconds after the pursuit camera was requested, and this
    // phase does not turn them back.
    ChangeEnviroment_and_Camera(GenerationMode::Pursuit);
    co_await ClearTraffic();
    RequestEnvironmentGroup(kBossRoad);
    co_await WaitForBossRoad(true);
    co_await WaitPausedIfGenerationOff();
    WindOn();
    // Raised by hand because this phase does not go through the plane or chopper setters, which do
    // it themselves.
    bossActive = true;
    co_await WaitOutTheFight();
}

kv::Routine GamemodeManager::ThiefTruck() {
    Phase("ThiefTruck");
    co_await kv::WaitForSeconds(5);
    SetTargetMode(GenerationMode::ThiefTruck);
    // Ends the inversion left by the pursuit phase. This comes five seconds into the phase, so the
    // controls stay inverted until then.
    ButtonsControl::inverseControl = false;
    SetCameraPursuit();
    bossActive = true;
    // The pursuit camera is held for three seconds before the normal view returns. A fight that
    // ends within that time is noticed only afterwards.
    co_await kv::WaitForSeconds(3);
    SetCameraNormal();
    co_await WaitOutTheFight();
}

kv::Routine GamemodeManager::GoldrunEnumerator() {
    Phase("GoldrunEnumerator");
    ChangeEnviroment_and_Camera(GenerationMode::DroppingTrucks);
    co_await ClearTraffic();
    co_await kv::WaitForSeconds(4);
    // Set after the road has cleared because ClearTraffic() may have switched the mode to Nothing.
    // The phase ends right here, so the next cycle begins at once and, if mobs are on the road,
    // turns generation to Nothing again until they are gone.
    SetTargetMode(GenerationMode::GoldRun);
}

// ---------------------------------------------------------------------------------------------
// Scenarios

void GamemodeManager::ResetSwitches(unsigned resets) {
    // Each bit selects one global switch to turn off. A scenario leaves a bit out when that switch
    // has to carry over from phase to phase.
    if (resets & kInverse) ButtonsControl::inverseControl = false;
    if (resets & kCrane) ChestBehaviour::crane = false;
    if (resets & kOnlyGold) GenerateChests::generateOnlyGold = false;
}

// Each cycle's phases are made when the cycle is built (so the flags they depend on are read
// then) and played in order, each to its end. Only the current cycle is kept: the phases of
// earlier cycles have all ended.
kv::Routine GamemodeManager::RunCycles(
    std::string scenario, unsigned resets,
    void (GamemodeManager::*buildCycle)(int cycle, std::vector<kv::Routine>& phases)) {
    currentScenario_ = std::move(scenario);
    // One list for every cycle, with room for the longest: a new cycle in play allocates nothing.
    std::vector<kv::Routine> phases;
    // The longest cycle here has 9 phases: an odd normal cycle with at least 3 games and the
    // opening chopper. A builder that outgrew 16 would make the vector reallocate.
    phases.reserve(16);
    for (int cycle = 0;; ++cycle) {
        // Destroys the finished routines of the last cycle. The list must not change while the
        // loop below plays it, as that loop holds references into it.
        phases.clear();
        (this->*buildCycle)(cycle, phases);
        for (kv::Routine& phase : phases) {
            // Done before each phase rather than after, so a switch left on by one phase is off
            // before the next begins.
            ResetSwitches(resets);
            co_await phase;
        }
        // A cycle that plays no phase must still let a frame pass.
        if (phases.empty()) co_await kv::NextFrame();
    }
}

// After the optional chopper come 20 seconds of normal trucks, 10 of dropping trucks and a crane
// phase, with a second dropping and crane pair from the third game on. Even cycles, starting with
// cycle 0, end with a chopper and cranes; odd ones end with the plane, cranes and gold trucks.
void GamemodeManager::NormalCycle(int cycle, std::vector<kv::Routine>& phases) {
    const int games = GameSettings::totalGames();
    if (ChopperOpensCycle(games)) phases.push_back(ChopperEnumerator());
    phases.push_back(GenerateNormalTruks(20));
    phases.push_back(GenerateDropingTruks(10));
    phases.push_back(Cranes(10));
    if (games >= 3) {
        phases.push_back(GenerateDropingTruks(25));
        phases.push_back(Cranes(10));
    }
    if (cycle % 2 == 0) {
        phases.push_back(ChopperEnumerator());
        phases.push_back(Cranes(20));
    } else {
        phases.push_back(PlaneEnumerator());
        phases.push_back(Cranes(20));
        phases.push_back(GenerateGoldTruks(10));
    }
}

void GamemodeManager::PursuitRunCycle(int, std::vector<kv::Routine>& phases) {
    phases.push_back(PursuitEnumerator());
    // With the flag set, the cycle is the pursuit alone and starts over as soon as that ends.
    if (!hidePursuitJoker_) phases.push_back(ThiefTruck());
}

void GamemodeManager::GoldRunCycle(int, std::vector<kv::Routine>& phases) {
    phases.push_back(GoldrunEnumerator());
}

void GamemodeManager::EscapeRunCycle(int, std::vector<kv::Routine>& phases) {
    phases.push_back(PursuitEnumerator());
}

kv::Routine GamemodeManager::GenerationScenarioNormal() {
    co_await RunCycles("GenerationScenarioNormal", kInverse | kCrane | kOnlyGold,
                       &GamemodeManager::NormalCycle);
}

kv::Routine GamemodeManager::GenerationScenarioPursuitRun() {
    if (MobManager* mobs = MobManager::instance()) mobs->PursuitTimer = 45;
    // kInverse is left out because the pursuit phase inverts the controls and ThiefTruck() turns
    // them back itself; a reset between the two would end the inversion five seconds early.
    co_await RunCycles("GenerationScenarioPursuitRun", kCrane | kOnlyGold, &GamemodeManager::PursuitRunCycle);
}

kv::Routine GamemodeManager::GenerationScenarioGoldRun() {
    currentScenario_ = "GenerationScenarioGoldRun";
    // The opening phase runs outside RunCycles(), so the scenario name and the crane switch have
    // to be set by hand before it.
    ResetSwitches(kCrane);
    co_await GenerateNormalTruks2(20);
    co_await RunCycles("GenerationScenarioGoldRun", kCrane, &GamemodeManager::GoldRunCycle);
}

kv::Routine GamemodeManager::GenerationScenarioEscapeRun() {
    if (MobManager* mobs = MobManager::instance()) mobs->PursuitTimer = 150;
    // Here too kInverse is left out, so the inversion set in the first pursuit carries through the
    // following cycles.
    co_await RunCycles("GenerationScenarioEscapeRun", kCrane | kOnlyGold, &GamemodeManager::EscapeRunCycle);
}

kv::Routine GamemodeManager::GenerationScenarioTest() {
    currentScenario_ = "GenerationScenarioTest";
    while (true) {
        Phase("GenerationScenarioTest");
        RequestEnvironmentGroup(kBossRoad);
        // Polls at a plain one-second interval, without the added pause while generation is off.
        // If the boss road is already laid it returns at once, and the four-second wait below
        // still makes each round give up control.
        co_await WaitForBossRoad(false);
        co_await kv::WaitForSeconds(4);
        co_await WaitPausedIfGenerationOff();
        WindOn();
        MotherfuckingChopper();
        co_await WaitOutTheFight();
        WindOff();
        Achievements::checkAndSet(kClearSkies);
    }
}
