/*
 * Exercises the level table, the saved statistics and unlock flags of its levels, the choice of
 * the current level, and the path from starting a run to recording its end. The fixture gives each
 * test a fresh store, endless mode and no last level, because the selection lives in statics that
 * would otherwise carry over. Tests that change scenes build a SceneFlow, whose engine has stub
 * scenes, and tick a frame after a run starts before they read the active scene. Several tests
 * read raw store keys as well as the accessors, which pins the exact spelling that saved profiles
 * depend on.
 */
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/modes/Level.h"
#include "game/modes/LevelsManager.h"
#include "game/profile/GameSettings.h"
#include "game/modes/LevelsFixture.h"

namespace {

using T = Level::LevelType;
using S = Level::ScenarioType;
using GS = GameSettings;

class LevelsTest : public LevelsProfileTest {
  protected:
    // Tests compare these pointers with currentLevel(), so they rely on each table entry being one
    // lasting object.
    static Level* L(T type, int id) { return LevelsManager::Find(type, id); }
};

// An engine with stub scenes for the menu, the loading scene and the level scenes.
struct SceneFlow {
    kv::Engine engine;
    // The loading stub holds no loader, so a run started from the menu stops in loadingScene,
    // where a test can observe it.
    SceneFlow() {
        for (const char* name : {"main_menu", "loadingScene", "level_fast_road", "level_road_66",
                                 "level_night", "level_storm_drains"})
            engine.RegisterScene(name, [](kv::Engine&, kv::Scene&) { return true; });
    }
    // A failed ASSERT in a helper returns from the helper alone: the test is marked failed, but
    // the caller carries on.
    void Open(const char* scene) { ASSERT_TRUE(engine.LoadSceneNow(scene)); }
    void Frame() { engine.Tick(1.f / 60); }
};

TEST_F(LevelsTest, TableIsRegisteredOnceWithItsScenesAndScenarios) {
    // SetUp has already registered the table, so this call and the component below are both
    // repeats. If either registered again, the sizes of 3 would come out larger.
    LevelsManager::RegisterLevels();  // a second levels manager adds nothing
    kv::Engine engine;
    engine.CreateObject("levels")->AddComponent<LevelsManager>();

    using Row = std::tuple<T, int, std::string, S, std::string>;
    const std::vector<Row> table = {
        {T::career, 0, "level_fast_road", S::PursuitRun, "level_career_0"},
        {T::career, 1, "level_road_66", S::GoldRun, "level_career_1"},
        {T::career, 2, "level_fast_road", S::EscapeRun, "level_career_2"},
        {T::endless, 0, "level_fast_road", S::Normal, "level_endless_0"},
        {T::endless, 1, "level_night", S::Normal, "level_endless_1"},
        {T::endless, 2, "level_storm_drains", S::Normal, "level_endless_2"},
    };
    EXPECT_EQ(LevelsManager::Levels_Career().size(), 3u);
    EXPECT_EQ(LevelsManager::Levels_Endless().size(), 3u);
    EXPECT_TRUE(LevelsManager::Levels_Multiplayer().empty());
    for (const auto& [type, id, scene, scenario, name] : table) {
        Level* l = L(type, id);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->id, id);
        EXPECT_EQ(l->number(), id + 1);
        EXPECT_EQ(l->scene_name, scene);
        EXPECT_EQ(l->scenario, scenario);
        EXPECT_EQ(l->name(), name);
    }
    // The cast makes a type that matches none of the lists. Create has to answer null and must not
    // file the level under endless, which the size check after it confirms.
    EXPECT_EQ(Level::Create("nowhere", static_cast<T>(7), S::Normal), nullptr);
    EXPECT_EQ(LevelsManager::Levels_Endless().size(), 3u);
}

TEST_F(LevelsTest, StatisticsKeysHaveNoSeparatorOnlyBeforeAttempts) {
    LevelStatistic stats = L(T::career, 2)->levelStatistic();
    stats.Attempts(3);
    stats.FirstTime(12.5f);
    stats.FirstTimeCashEarned(40);
    stats.LongestTime(80.f);
    stats.TopScore(900);
    stats.TopSpeed(120.f);
    stats.TopStar(4);
    stats.TopCashErned(70);
    kv::PrefsStore& store = Store();
    // The key is the level name with the field appended: "level_career_2" + "attempts" here, but
    // "level_career_2" + "_firstTime" for the next one. Both forms, and the spelling
    // "topCashErned", are part of the saved format; tidying them would cut existing profiles off
    // from their values. The default of -1 tells a missing key from a stored one.
    EXPECT_EQ(store.GetInt("level_career_2attempts", -1), 3);
    EXPECT_FLOAT_EQ(store.GetFloat("level_career_2_firstTime", -1), 12.5f);
    EXPECT_EQ(store.GetInt("level_career_2_firstCashEarned", -1), 40);
    EXPECT_FLOAT_EQ(store.GetFloat("level_career_2_longestTime", -1), 80.f);
    EXPECT_EQ(store.GetInt("level_career_2_topScore", -1), 900);
    EXPECT_FLOAT_EQ(store.GetFloat("level_career_2_topSpeed", -1), 120.f);
    EXPECT_EQ(store.GetInt("level_career_2_topStar", -1), 4);
    EXPECT_EQ(store.GetInt("level_career_2_topCashErned", -1), 70);
    EXPECT_FALSE(store.HasKey("level_endless_2attempts"));  // another level's keys are untouched
}

TEST_F(LevelsTest, RecordsOnlyRiseWhileFirstRunValuesAreOverwritten) {
    LevelStatistic stats = L(T::endless, 1)->levelStatistic();
    // An unset first time reads as 1, not 0 like the score, so comparing it with zero can't tell
    // whether a level has been finished.
    EXPECT_FLOAT_EQ(stats.FirstTime(), 1.f);  // never finished
    EXPECT_EQ(stats.TopScore(), 0);

    // Wraps int and float records behind float accessors so that one loop can check them all. The
    // small whole numbers used are exact in float, so plain equality is enough.
    struct Record {
        const char* name;
        std::function<void(float)> set;
        std::function<float()> get;
    };
    const std::vector<Record> records = {
        {"LongestTime", [&](float v) { stats.LongestTime(v); }, [&] { return stats.LongestTime(); }},
        {"TopScore", [&](float v) { stats.TopScore(int(v)); }, [&] { return float(stats.TopScore()); }},
        {"TopSpeed", [&](float v) { stats.TopSpeed(v); }, [&] { return stats.TopSpeed(); }},
        {"TopStar", [&](float v) { stats.TopStar(int(v)); }, [&] { return float(stats.TopStar()); }},
        {"TopCashErned", [&](float v) { stats.TopCashErned(int(v)); },
         [&] { return float(stats.TopCashErned()); }},
    };
    // Traces 5, 3, 5, 6: the lower 3 is ignored, the equal 5 changes nothing, and 6 replaces the
    // record.
    for (const Record& r : records) {
        r.set(5);
        r.set(3);
        EXPECT_EQ(r.get(), 5) << r.name << " went down";
        r.set(5);
        EXPECT_EQ(r.get(), 5) << r.name;
        r.set(6);
        EXPECT_EQ(r.get(), 6) << r.name << " did not rise";
    }
    // These setters simply overwrite: 30 then 10 leaves 10. Keeping the values of the first run is
    // therefore the caller's job, which Level::End does by looking at the attempt count.
    stats.FirstTime(30);
    stats.FirstTime(10);
    stats.FirstTimeCashEarned(50);
    stats.FirstTimeCashEarned(20);
    EXPECT_FLOAT_EQ(stats.FirstTime(), 10);
    EXPECT_EQ(stats.FirstTimeCashEarned(), 20);
}

TEST_F(LevelsTest, LevelZeroOfEveryTypeIsOpenAndOthersNeedTheirKey) {
    // Multiplayer is left out because its list is empty and has no level 0 to ask. Nothing has
    // been stored yet, so level 0 must be open without a key.
    for (T type : {T::endless, T::career}) {
        EXPECT_TRUE(L(type, 0)->GetLevel_accesible());
        EXPECT_FALSE(L(type, 1)->GetLevel_accesible());
    }
    L(T::endless, 2)->SetLevel_accesible(1);
    L(T::career, 1)->SetLevel_accesible(1);
    // Endless and career ids overlap, so each type has its own key prefix; with a shared one,
    // opening endless 1 would also open career 1.
    EXPECT_EQ(Store().GetInt("levelChBLOCK2", 0), 1);
    EXPECT_EQ(Store().GetInt("levelChCareerBLOCK1", 0), 1);
    EXPECT_TRUE(L(T::endless, 2)->GetLevel_accesible());
    EXPECT_FALSE(L(T::endless, 1)->GetLevel_accesible());
    EXPECT_TRUE(L(T::career, 1)->GetLevel_accesible());
    // Unlike the records, this flag can go back down: storing 0 locks the level again.
    L(T::career, 1)->SetLevel_accesible(0);
    EXPECT_FALSE(L(T::career, 1)->GetLevel_accesible());
}

TEST_F(LevelsTest, CurrentLevelFollowsTheModeAndStoredIds) {
    LevelsManager::currentEndlessLevelId(2);
    LevelsManager::currentCareerLevelId(1);
    EXPECT_EQ(Store().GetInt("levelCh", -1), 2);
    EXPECT_EQ(Store().GetInt("levelChCareerId", -1), 1);
    EXPECT_EQ(LevelsManager::currentLevel(), L(T::endless, 2));
    EXPECT_EQ(LevelsManager::currentLevelNumber(), 3);
    // Changing the mode switches which stored id is used, and neither id is rewritten. The number
    // stays at endless id 2 + 1 = 3, although career id 1 would give 2.
    LevelsManager::CurrentMode() = LevelMode::Career();
    EXPECT_EQ(LevelsManager::currentLevel(), L(T::career, 1));
    EXPECT_EQ(LevelsManager::currentLevelNumber(), 3);  // counts the endless id in every mode

    // Ids that name no level fall back to level 0 instead of reading past the list.
    LevelsManager::currentCareerLevelId(7);
    EXPECT_EQ(LevelsManager::currentLevel(), L(T::career, 0));
    // With no multiplayer levels to choose from, the fallback is endless level 0, even though the
    // stored endless id is still 2.
    LevelsManager::CurrentMode() = LevelMode::Multiplayer();
    EXPECT_EQ(LevelsManager::currentLevel(), L(T::endless, 0));
    // Code that asks every frame is told once, not every frame.
    LevelsManager::CurrentMode() = LevelMode::Career();
    LevelsManager::currentCareerLevelId(9);
    // Reset after the bad id is stored, so that the count covers just the three lookups below,
    // which may add one warning between them at most.
    kv::Log::ResetCounters();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LevelsManager::currentLevel(), L(T::career, 0));
    EXPECT_LE(kv::Log::WarningCount(), 1);
}

TEST_F(LevelsTest, ReplayReportsRestartAndSwitchingReportsAnotherLevel) {
    SceneFlow flow;
    flow.Open("main_menu");
    Level* first = LevelsManager::currentLevel();
    // No level has run yet, so there is nothing to replay. Replay() turns true when the current
    // level is also the last one run, and RunAction() follows it.
    EXPECT_FALSE(LevelsManager::Replay());
    EXPECT_STREQ(Level::RunAction(), "run_another_level");
    first->Run();
    flow.Frame();
    EXPECT_EQ(flow.engine.activeSceneName(), "loadingScene");  // from the menu: through the loading scene
    EXPECT_EQ(LevelsManager::last_level(), first);

    flow.Open("main_menu");
    EXPECT_TRUE(LevelsManager::Replay());
    EXPECT_STREQ(Level::RunAction(), "restart");
    first->Run();
    // Each Run() adds one attempt to its own level: the run from the menu made 1, this one makes
    // 2. The second level later starts its own count at 1.
    EXPECT_EQ(first->levelStatistic().Attempts(), 2);

    LevelsManager::currentEndlessLevelId(1);
    Level* second = LevelsManager::currentLevel();
    EXPECT_FALSE(LevelsManager::Replay());
    EXPECT_STREQ(Level::RunAction(), "run_another_level");
    second->Run();
    // No frame has passed since Run(), so the last level must be recorded by Run() itself and not
    // by the scene change that follows.
    EXPECT_TRUE(LevelsManager::Replay());
    EXPECT_EQ(second->levelStatistic().Attempts(), 1);
    EXPECT_EQ(first->levelStatistic().Attempts(), 2);
}

TEST_F(LevelsTest, RunInsideALevelReloadsThatLevelDirectly) {
    SceneFlow flow;
    flow.Open("level_night");
    // The scene name is the same before and after a reload, so a changed handle is the only sign
    // here that the scene was really loaded again.
    int handle = flow.engine.activeScene().handle;
    L(T::endless, 1)->Run();
    flow.Frame();
    EXPECT_EQ(flow.engine.activeSceneName(), "level_night");
    EXPECT_NE(flow.engine.activeScene().handle, handle);
}

TEST_F(LevelsTest, EndRecordsTheFirstRunOnceAndKeepsTheBest) {
    SceneFlow flow;
    flow.Open("level_fast_road");
    Level* level = L(T::endless, 0);
    LevelStatistic stats = level->levelStatistic();
    // The scene was opened directly and not through Run(), so the attempt is counted by hand.
    // End() stores the first-run values when the count is 1 and leaves them alone when it is 2.
    stats.Attempts(1);
    for (int i = 0; i < 120; ++i) flow.Frame();  // 2 s in the level
    GS::score() = 300;
    GS::speed() = 90;
    GS::lastStars() = 3;
    level->End();
    // The tolerance of 0.02 s is a little more than one frame (1/60 s, about 0.017), so being a
    // frame off at the start or end does not matter.
    EXPECT_NEAR(stats.FirstTime(), 2.f, 0.02f);
    EXPECT_NEAR(stats.LongestTime(), 2.f, 0.02f);
    EXPECT_EQ(stats.FirstTimeCashEarned(), GS::CashErnedForNewScore());
    EXPECT_EQ(stats.TopScore(), 300);
    EXPECT_FLOAT_EQ(stats.TopSpeed(), 90);
    EXPECT_EQ(stats.TopStar(), 3);

    // A shorter, weaker second run changes no record and leaves the first run's values.
    stats.Attempts(2);
    // Loading the scene again restarts the level's time. The 30 frames then count as 0.5 s; if
    // time carried over, the run would measure 2.5 s and raise LongestTime.
    flow.Open("level_fast_road");
    for (int i = 0; i < 30; ++i) flow.Frame();
    GS::score() = 100;
    GS::speed() = 50;
    GS::lastStars() = 1;
    level->End();
    EXPECT_NEAR(stats.FirstTime(), 2.f, 0.02f);
    EXPECT_NEAR(stats.LongestTime(), 2.f, 0.02f);
    EXPECT_EQ(stats.TopScore(), 300);
    EXPECT_FLOAT_EQ(stats.TopSpeed(), 90);
    EXPECT_EQ(stats.TopStar(), 3);
}

TEST_F(LevelsTest, SaveStarsSetsTheRunAndKeepsTheBest) {
    Level::SaveStars(6);
    Level::SaveStars(4);
    // The last run's stars follow the latest call, down from 6 to 4, while the best keeps the 6.
    EXPECT_EQ(GS::lastStars(), 4);
    EXPECT_EQ(GS::Stars_BestScore(), 6);
}

TEST_F(LevelsTest, TopReachedLevelIsTheHighestAttemptedId) {
    EXPECT_EQ(LevelsManager::ModeStat::Career().TopReachedLevel(), 0);
    L(T::career, 0)->levelStatistic().Attempts(1);
    // Career 1 is left without attempts on purpose: a gap must not end the search before id 2. A
    // result of 0 can mean either that level 0 was reached or that nothing was attempted.
    L(T::career, 2)->levelStatistic().Attempts(4);
    L(T::endless, 1)->levelStatistic().Attempts(1);
    EXPECT_EQ(LevelsManager::ModeStat::Career().TopReachedLevel(), 2);
    EXPECT_EQ(LevelsManager::ModeStat::Endless().TopReachedLevel(), 1);
    EXPECT_EQ(LevelsManager::ModeStat::Multiplayer().TopReachedLevel(), 0);
}

TEST_F(LevelsTest, CommandLineSelectsALevelOrSaysWhyNot) {
    std::string error;
    EXPECT_EQ(LevelsManager::SelectFromCommandLine("career:1", error), L(T::career, 1));
    EXPECT_EQ(LevelsManager::CurrentMode(), LevelMode::Career());
    EXPECT_EQ(LevelsManager::currentLevel(), L(T::career, 1));
    EXPECT_EQ(LevelsManager::SelectFromCommandLine("endless:2", error), L(T::endless, 2));
    EXPECT_EQ(LevelsManager::currentLevel()->scene_name, "level_storm_drains");

    // Covers ids past either end, text that is not a number, digits with trailing characters, a
    // missing colon, an unknown mode, empty text, and a known mode with no levels.
    for (const char* bad :
         {"endless:3", "career:-1", "career:x", "career:1x", "endless", "arcade:0", "", "multiplayer:0"}) {
        // Cleared for each text so that a message left by the previous one can't satisfy the
        // check.
        error.clear();
        EXPECT_EQ(LevelsManager::SelectFromCommandLine(bad, error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_EQ(LevelsManager::currentLevel(), L(T::endless, 2));  // a refused text changes nothing

    SceneFlow flow;
    flow.Open("main_menu");
    // Selecting alone counts no attempt. This call selects and also runs the level, so career 0
    // ends with one attempt and the loading scene comes up.
    ASSERT_TRUE(Level::RunFromCommandLine("career:0", error)) << error;
    flow.Frame();
    EXPECT_EQ(flow.engine.activeSceneName(), "loadingScene");
    EXPECT_EQ(L(T::career, 0)->levelStatistic().Attempts(), 1);
}

}  // namespace
