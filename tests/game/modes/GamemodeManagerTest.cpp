// The scenario timelines against the real spawner and road streamer, held still: the test plays
// their part (how many traffic records remain, when the road switches to the requested group,
// when a fight ends) and steps the clock.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/mobs/MobManager.h"
#include "game/modes/GamemodeManager.h"
#include "game/modes/LevelsManager.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/pickups/GenerateChests.h"
#include "game/player/ButtonsControl.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileFixture.h"
#include "game/world/WorldManager.h"

namespace {

using GM = GenerationMode;

// One change in the observed state. The text is a kind, a space and a value, such as "crane on",
// and Record relies on that form to find the latest entry of a kind.
struct Event {
    double time;
    std::string what;
};

// Drives GamemodeManager alone. The spawner, road streamer and camera sit on an inactive object
// and serve as plain holders of fields: the scenario writes its requests there, and the tests
// write back the answers. After each tick Record logs what changed, and the tests check the times
// in that log.
class ScenarioTest : public ProfileTest {
  protected:
    // A frame is 0.05 s, so observed times are only that fine; kTol allows for it.
    static constexpr float kStep = 1.f / 20;

    kv::Engine* engine = nullptr;
    MobManager* mobs = nullptr;
    WorldManager* world = nullptr;
    GameplayCameraManager* camera = nullptr;
    GamemodeManager* gm = nullptr;
    // Seconds the road takes to reach a newly requested group (the list being laid must end).
    double roadDelay = 3;
    std::vector<Event> events;

    // These switches are static and a scenario may be cut off with some of them on, so each test
    // starts from known values.
    void SetUp() override {
        ProfileTest::SetUp();
        LevelsManager::RegisterLevels();
        LevelsManager::last_level() = nullptr;
        LevelsManager::CurrentMode() = LevelMode::Endless();
        ButtonsControl::inverseControl = false;
        ChestBehaviour::crane = false;
        GenerateChests::generateOnlyGold = false;
    }
    void TearDown() override {
        // The fixture owns the engine through a raw pointer. It stays null in a test that doesn't
        // call Begin, and deleting null does nothing.
        delete engine;
        LevelsManager::CurrentMode() = LevelMode::Endless();
        ProfileTest::TearDown();
    }

    // A level scene whose current level is `levelText` ("endless:0", "career:1", ...).
    void Begin(const char* levelText, int totalGames) {
        std::string error;
        ASSERT_NE(LevelsManager::SelectFromCommandLine(levelText, error), nullptr) << error;
        // Set before GamemodeManager is created, because the number of games played decides which
        // phases the cycle has.
        GameSettings::totalGames() = totalGames;
        engine = new kv::Engine();
        kv::SceneObject* still = engine->CreateObject("managers");
        still->SetActive(false);
        mobs = still->AddComponent<MobManager>();
        world = still->AddComponent<WorldManager>();
        // The holder object is asleep, so the instances that GamemodeManager looks up are
        // registered by hand.
        SingletonBehaviour<MobManager>::SetInstance(mobs);
        SingletonBehaviour<WorldManager>::SetInstance(world);
        camera = still->AddComponent<GameplayCameraManager>();
        // The two offsets must differ from each other, and from normal plus 0.2 in height, or View
        // could not tell the camera states apart.
        camera->normalOffset = {1, 3, 7.5f};
        camera->pursuitOffset = {1, 3.5f, 9};
        camera->currentActiveOffset = camera->normalOffset;
        OwnInstance<GameplayCameraManager>::Set(camera);
        mobs->mobCount = 0;
        // No traffic, and the requested group equals the laid one: the road counts as clear and
        // already in group 0.
        world->currentIndexListaList = world->currentIndexListaListIter = 0;
        // Created last, when the managers it works with are in place. The Record call that follows
        // logs the starting values at time 0, which is why many tests search from a later time.
        gm = engine->CreateObject("gamemode")->AddComponent<GamemodeManager>();
        Record();
    }

    double Now() const { return engine->clock().time; }

    // Compares offsets exactly, with no tolerance. Anything that isn't one of the three known
    // positions, such as a point between two of them, is reported as "other".
    std::string View() const {
        const kv::Vec3& o = camera->currentActiveOffset;
        if (o == camera->normalOffset) return "normal";
        if (o == camera->normalOffset + kv::Vec3(0, 0.2f, 0)) return "raised";
        if (o == camera->pursuitOffset) return "pursuit";
        return "other";
    }

    // Logs a value only when it differs from the last one of its kind. The inner search goes
    // backwards to the newest entry with the same first word: after "crane off", another "crane
    // off" is dropped while "crane on" is added. A phase that directly follows itself therefore
    // leaves one entry.
    void Record() {
        auto add = [&](std::string what) {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (it->what.substr(0, it->what.find(' ')) == what.substr(0, what.find(' '))) {
                    if (it->what == what) return;
                    break;
                }
            events.push_back({Now(), std::move(what)});
        };
        add("mode " + std::string(GenerationModeName(mobs->targetGenerationMode)));
        add("group " + std::to_string(world->currentIndexListaList));
        add("phase " + gm->currentPhase());
        add(std::string("crane ") + (ChestBehaviour::crane ? "on" : "off"));
        add(std::string("boss ") + (gm->bossActive ? "on" : "off"));
        add(std::string("inverse ") + (ButtonsControl::inverseControl ? "on" : "off"));
        add("camera " + View());
    }

    // Steps the clock; the road reaches the requested group roadDelay seconds after the request.
    void Run(double seconds) {
        double end = Now() + seconds;
        // The small margin keeps rounding in the summed clock from adding an extra frame. Time
        // moves in whole frames, so Run(0.01) still makes one full tick of 0.05 s.
        while (Now() < end - 1e-6) {
            // A changed request restarts the delay, so the time is always counted from the latest
            // group asked for.
            if (world->currentIndexListaList != requested_) {
                requested_ = world->currentIndexListaList;
                requestTime_ = Now();
            }
            if (world->currentIndexListaListIter != requested_ && Now() - requestTime_ >= roadDelay)
                world->currentIndexListaListIter = requested_;
            // The road is updated before the tick so the scenario can see the new group in that
            // same frame. Recording comes after, so an event carries the time at the end of its
            // frame.
            engine->Tick(kStep);
            Record();
        }
    }
    // Runs until the event happens (at most `limit` seconds); its time, or -1.
    double RunUntil(const std::string& what, double limit = 400) {
        // Only events logged from here on count. An earlier "mode Chopper" is passed over, which
        // lets a test wait for the same event again.
        size_t seen = events.size();
        double end = Now() + limit;
        while (Now() < end) {
            Run(kStep);
            for (size_t i = seen; i < events.size(); ++i)
                if (events[i].what == what) return events[i].time;
            seen = events.size();
        }
        return -1;
    }
    // The time of the first event `what` at or after `from`, or -1.
    double When(const std::string& what, double from = 0) const {
        // Takes the first match, so a value that was also logged at the start needs a later `from`
        // to be skipped. The margin keeps an event at exactly that time.
        for (const Event& e : events)
            if (e.time >= from - 1e-6 && e.what == what) return e.time;
        return -1;
    }
    std::vector<std::string> Phases() const {
        std::vector<std::string> out;
        // The prefix is six characters long; an entry no longer than that has an empty phase name
        // and is left out.
        for (const Event& e : events)
            if (e.what.rfind("phase ", 0) == 0 && e.what.size() > 6) out.push_back(e.what.substr(6));
        return out;
    }
    // Clears the flag the timeline waits on, in place of the spawner, which is asleep here.
    void EndFight() { gm->bossActive = false; }

  private:
    int requested_ = 0;
    double requestTime_ = 0;
};

// Slightly more than 2 x 0.05 s, so that an event exactly two frames off still passes.
constexpr double kTol = 0.11;  // two frames

TEST_F(ScenarioTest, ChopperOpensTheCycleForTheseGameCounts) {
    std::vector<int> opens;
    for (int games = 0; games <= 200; ++games)
        if (GamemodeManager::ChopperOpensCycle(games)) opens.push_back(games);
    EXPECT_EQ(opens, (std::vector<int>{1, 6, 10, 20, 32, 46, 50, 62, 67, 80, 86, 107, 130, 155, 182}));
}

TEST_F(ScenarioTest, FirstNormalRunPlaysTrucksDroppingCranesThenWaitsForTheBossRoad) {
    Begin("endless:0", 0);
    Run(0.01);
    EXPECT_EQ(gm->currentScenario(), "GenerationScenarioNormal");
    EXPECT_EQ(mobs->targetGenerationMode, GM::NormalTrucks);  // before any traffic spawned
    EXPECT_EQ(world->currentIndexListaList, 0);

    Run(60);
    EXPECT_NEAR(When("mode DroppingTrucks"), 20, kTol);
    EXPECT_NEAR(When("group 1"), 20, kTol);
    EXPECT_NEAR(When("camera raised"), 20, kTol);  // the dropping road is watched from higher up
    // Searching from 1 s passes over the "camera normal" entry logged at time 0; the crane check
    // below starts at 31 s for the same reason.
    EXPECT_NEAR(When("camera normal", 1), 30, kTol);
    EXPECT_NEAR(When("mode Nothing"), 30, kTol);  // cranes: traffic stopped
    EXPECT_NEAR(When("group 3"), 30, kTol);
    EXPECT_NEAR(When("crane on"), 30, kTol);       // the road was already clear
    EXPECT_NEAR(When("crane off", 31), 45, kTol);  // 10 s x 1.5 below ten games
    // The crane phase starts at 30 s, lasts 15 s and is followed by a pause of 2.2 s, which gives
    // 47.2.
    EXPECT_NEAR(When("phase ChopperEnumerator"), 47.2, kTol);
    EXPECT_NEAR(When("group 2"), 47.2, kTol);
    // The boss road is laid 3 s after the request and polled every second; the chopper 4 s later.
    double chopper = When("mode Chopper");
    // The earliest time is 47.2 + 3 + 4 = 54.2 s. If the road is ready just after a poll, up to
    // one second is added.
    EXPECT_GE(chopper, 47.2 + roadDelay + 4 - kTol);
    EXPECT_LE(chopper, 47.2 + roadDelay + 1 + 4 + kTol);
    EXPECT_TRUE(gm->bossActive);

    // The fight holds the timeline until it ends, however long it lasts.
    Run(100);
    EXPECT_EQ(gm->currentPhase(), "ChopperEnumerator");
    EndFight();
    double fightEnd = Now();
    // 40 s covers the second crane phase and its pause (32.2 s) but ends before the next 20 s of
    // trucks is over, so the phase list below stops at that point.
    Run(40);
    EXPECT_NEAR(When("phase Cranes", fightEnd), fightEnd, kTol);
    EXPECT_NEAR(When("crane off", fightEnd), fightEnd + 30, kTol);  // 20 s x 1.5
    EXPECT_NEAR(When("phase GenerateNormalTruks", fightEnd), fightEnd + 32.2, kTol);

    EXPECT_EQ(Phases(), (std::vector<std::string>{"GenerateNormalTruks", "GenerateDropingTruks", "Cranes",
                                                  "ChopperEnumerator", "Cranes", "GenerateNormalTruks"}));
}

TEST_F(ScenarioTest, AWreckedCarHoldsEachPhaseEndHalfASecond) {
    Begin("endless:0", 0);
    // Stops one second before the truck phase is due to end, so the wreck is in force at that
    // moment. It lasts until 22 s, yet the phase ends at 20.5: the hold is a single half second
    // and doesn't wait for the car to return.
    Run(19);
    mobs->generationOn = false;  // the car is wrecked and waits for its continue
    Run(3);
    EXPECT_NEAR(When("mode DroppingTrucks"), 20.5, kTol);
    mobs->generationOn = true;
    Run(10);
    EXPECT_NEAR(When("mode Nothing"), 30.5, kTol);  // the next phase keeps its own length
}

TEST_F(ScenarioTest, SecondCycleEndsWithThePlaneAndGoldTrucks) {
    Begin("endless:0", 0);
    ASSERT_GT(RunUntil("mode Chopper"), 0);
    EndFight();
    ASSERT_GT(RunUntil("phase PlaneEnumerator"), 0);
    double plane = RunUntil("mode Plane");
    ASSERT_GT(plane, 0);
    EXPECT_TRUE(gm->bossActive);
    EndFight();
    ASSERT_GT(RunUntil("phase GenerateGoldTruks"), 0);
    // One more frame gives the phase time to apply its settings before they are checked.
    Run(kStep);
    EXPECT_TRUE(GenerateChests::generateOnlyGold);
    EXPECT_EQ(mobs->targetGenerationMode, GM::DroppingTrucks);
    EXPECT_EQ(world->currentIndexListaList, 1);
    ASSERT_GT(RunUntil("phase GenerateNormalTruks"), 0);
    EXPECT_FALSE(GenerateChests::generateOnlyGold);  // reset before the next phase
}

TEST_F(ScenarioTest, OneGamePlayedOpensWithTheChopper) {
    Begin("endless:0", 1);
    Run(0.01);
    EXPECT_EQ(gm->currentPhase(), "ChopperEnumerator");
    EXPECT_EQ(world->currentIndexListaList, 2);
    double chopper = RunUntil("mode Chopper");
    // With no traffic the boss road is asked for at once, so only the 3 s of road and the 4 s
    // countdown come before the chopper.
    EXPECT_GE(chopper, roadDelay + 4 - kTol);
    EndFight();
    ASSERT_GT(RunUntil("phase GenerateNormalTruks"), 0);
    EXPECT_EQ(mobs->targetGenerationMode, GM::NormalTrucks);
}

TEST_F(ScenarioTest, TwoGamesHaveNoSecondDroppingAndCranePhase) {
    Begin("endless:0", 2);
    ASSERT_GT(RunUntil("phase ChopperEnumerator"), 0);
    EXPECT_EQ(Phases(), (std::vector<std::string>{"GenerateNormalTruks", "GenerateDropingTruks", "Cranes",
                                                  "ChopperEnumerator"}));
}

TEST_F(ScenarioTest, TenGamesAndMoreShortenTheCraneWaits) {
    Begin("endless:0", 11);
    // Guards the premise: if 11 games opened with the chopper, the phase order below would be a
    // different one.
    ASSERT_FALSE(GamemodeManager::ChopperOpensCycle(11));
    ASSERT_GT(RunUntil("phase ChopperEnumerator"), 0);
    EXPECT_EQ(Phases(), (std::vector<std::string>{"GenerateNormalTruks", "GenerateDropingTruks", "Cranes",
                                                  "GenerateDropingTruks", "Cranes", "ChopperEnumerator"}));
    // 20 s trucks, 10 s dropping, cranes 10 + 2.2 s, 25 s dropping, cranes 10 + 2.2 s.
    EXPECT_NEAR(When("crane off", 31), 40, kTol);
    // The first cranes start at 30 s and end at 40, and the 2.2 s pause gives 42.2. Adding 25 s of
    // dropping trucks gives 67.2, the second cranes end at 77.2 and the next phase starts at 79.4.
    EXPECT_NEAR(When("mode DroppingTrucks", 41), 42.2, kTol);
    EXPECT_NEAR(When("crane off", 50), 77.2, kTol);
    EXPECT_NEAR(When("phase ChopperEnumerator"), 79.4, 3 * kTol);  // each wait ends on a frame
}

TEST_F(ScenarioTest, CranePhaseWithTrafficWaitsForAtMostTwoRecords) {
    Begin("endless:0", 0);
    Run(29);
    // Set one second before the crane phase begins at 30 s, so the phase starts on a busy road.
    // Traffic and road group are switched at once; only the crane chests wait.
    mobs->mobCount = 5;
    Run(3);
    EXPECT_EQ(mobs->targetGenerationMode, GM::Nothing);
    EXPECT_EQ(world->currentIndexListaList, 3);
    EXPECT_FALSE(ChestBehaviour::crane);
    mobs->mobCount = 3;
    Run(1);
    EXPECT_FALSE(ChestBehaviour::crane);
    mobs->mobCount = 2;
    double cleared = Now();
    Run(0.3);
    EXPECT_TRUE(ChestBehaviour::crane);
    // The traffic count is polled about every 0.1 s, so the cranes follow soon after the count
    // falls to two.
    EXPECT_LE(When("crane on") - cleared, 0.1 + kTol);
    Run(13);
    EXPECT_NEAR(When("crane off", 31), 45, kTol);  // the phase's own wait is unchanged
}

TEST_F(ScenarioTest, CraneChestsStayOffWhenTheRoadNeverEmptiesInTime) {
    Begin("endless:0", 0);
    Run(29);
    mobs->mobCount = 9;
    // Runs to 59 s, past the crane phase's end at 45 s. Clearing the road afterwards must not
    // switch the cranes on late, when the boss phase is already under way.
    Run(30);
    EXPECT_EQ(When("crane on"), -1);
    EXPECT_EQ(gm->currentPhase(), "ChopperEnumerator");
    mobs->mobCount = 0;
    Run(10);
    EXPECT_EQ(When("crane on"), -1);
}

TEST_F(ScenarioTest, ChopperWaitsForTheRoadToClearOfTraffic) {
    Begin("endless:0", 1);
    mobs->mobCount = 4;
    Run(10);
    EXPECT_EQ(mobs->targetGenerationMode, GM::Nothing);
    EXPECT_EQ(world->currentIndexListaList, 0);  // the boss road is asked for only once clear
    mobs->mobCount = 0;
    double clear = Now();
    double chopper = RunUntil("mode Chopper");
    EXPECT_GE(chopper, clear + roadDelay + 4 - kTol);
    // Two polls of up to one second each can add to the wait: one notices that traffic is gone,
    // the other that the boss road is laid. The range is therefore 7 to 9 s after clearing.
    EXPECT_LE(chopper, clear + 1 + roadDelay + 1 + 4 + kTol);
}

TEST_F(ScenarioTest, PursuitRunThenTheThiefTruck) {
    Begin("career:0", 0);
    Run(0.01);
    EXPECT_EQ(gm->currentScenario(), "GenerationScenarioPursuitRun");
    EXPECT_FLOAT_EQ(mobs->PursuitTimer, 45);
    EXPECT_EQ(mobs->targetGenerationMode, GM::Pursuit);
    EXPECT_EQ(View(), "pursuit");
    // Just past 1.5 s, when the controls are reversed and the boss road is requested. The boss
    // then comes 3 to 4 s later, between 4.5 and 5.5 s.
    Run(1.6);
    EXPECT_TRUE(ButtonsControl::inverseControl);
    EXPECT_EQ(world->currentIndexListaList, 2);
    double boss = RunUntil("boss on");
    EXPECT_GE(boss, 1.5 + roadDelay - kTol);
    EXPECT_LE(boss, 1.5 + roadDelay + 1 + kTol);
    // Runs up to 45 s on the clock, the length of PursuitTimer, however long the search above
    // took.
    Run(45 - Now());
    EndFight();  // the spawner ends the pursuit when its timer runs out
    double end = Now();
    double thief = RunUntil("mode ThiefTruck", 10);
    EXPECT_NEAR(thief, end + 5, kTol);
    EXPECT_FALSE(ButtonsControl::inverseControl);
    EXPECT_EQ(View(), "pursuit");
    EXPECT_TRUE(gm->bossActive);
    Run(60);
    // The thief truck appears 5 s after the pursuit ends and the camera returns at 8 s, so the
    // pursuit view is kept for the truck's first 3 s.
    EXPECT_NEAR(When("camera normal", end), end + 8, kTol);
    EXPECT_EQ(gm->currentPhase(), "ThiefTruck");  // until its finale ends the level
}

TEST_F(ScenarioTest, HiddenJokerMakesThePursuitTheWholeCycle) {
    // Stored before Begin, so the setting is already there when GamemodeManager is created and
    // picks its cycle.
    Store().SetInt("HidePursuitJoker", 1);
    Begin("career:0", 0);
    EXPECT_TRUE(gm->hidePursuitJoker());
    ASSERT_GT(RunUntil("boss on"), 0);
    Run(40);
    EndFight();
    Run(20);
    EXPECT_EQ(When("mode ThiefTruck"), -1);
    // The pursuit has started a second time, but the log keeps only changes, so the repeated phase
    // shows up once.
    EXPECT_EQ(Phases(), (std::vector<std::string>{"PursuitEnumerator"}));
    EXPECT_TRUE(gm->bossActive);  // the next cycle's pursuit is on again
    EXPECT_EQ(mobs->targetGenerationMode, GM::Pursuit);

    gm->hidePursuitJoker(false);
    // The setters write through to the store as 0 or 1. The default of -1 would show a key that
    // was not written.
    EXPECT_EQ(Store().GetInt("HidePursuitJoker", -1), 0);
    gm->hideGoldrunTatiana(true);
    EXPECT_EQ(Store().GetInt("HideGoldrunTatiana", -1), 1);
}

TEST_F(ScenarioTest, EscapeRunPursuesFor150Seconds) {
    Begin("career:2", 0);
    Run(0.01);
    EXPECT_EQ(gm->currentScenario(), "GenerationScenarioEscapeRun");
    EXPECT_FLOAT_EQ(mobs->PursuitTimer, 150);
    EXPECT_EQ(mobs->targetGenerationMode, GM::Pursuit);
}

TEST_F(ScenarioTest, GoldRunAsksForItsModeFourSecondsAfterTheRoadClears) {
    Begin("career:1", 0);
    Run(0.01);
    EXPECT_EQ(gm->currentScenario(), "GenerationScenarioGoldRun");
    EXPECT_EQ(mobs->targetGenerationMode, GM::NormalTrucks);
    // Stops just short of 20 s, so that the traffic set next is on the road when the truck phase
    // ends.
    Run(19.9);
    mobs->mobCount = 3;
    Run(0.2);
    // The new road group is requested while three records remain, unlike the chopper phase, which
    // asks for its road only once traffic is gone. Only the mode has to wait.
    EXPECT_EQ(world->currentIndexListaList, 1);
    EXPECT_EQ(mobs->targetGenerationMode, GM::Nothing);
    Run(5);
    mobs->mobCount = 0;
    double clear = Now();
    double gold = RunUntil("mode GoldRun", 10);
    EXPECT_GE(gold, clear + 4 - kTol);
    EXPECT_LE(gold, clear + 1 + 4 + kTol);
    Run(30);  // later cycles ask for the same mode again and change nothing
    EXPECT_EQ(mobs->targetGenerationMode, GM::GoldRun);
    EXPECT_EQ(world->currentIndexListaList, 1);
}

TEST_F(ScenarioTest, TestScenarioFightsChoppersOneAfterAnother) {
    Begin("endless:0", 0);
    // Ends whatever the endless level may have started, so that one timeline alone writes to the
    // managers.
    gm->StopAllCoroutines();
    gm->StartScenario(Level::ScenarioType::Test);
    double first = RunUntil("mode Chopper");
    EXPECT_GE(first, roadDelay + 4 - kTol);
    EndFight();
    mobs->targetGenerationMode = GM::Nothing;  // the chopper's end hands the road back
    // Group 2 is already laid, so the 3 s road delay drops out. What remains is the 4 s countdown
    // plus at most one second of polling.
    Run(4 + 1);
    EXPECT_EQ(mobs->targetGenerationMode, GM::Chopper);  // the next fight, on the boss road already laid
}

}  // namespace
