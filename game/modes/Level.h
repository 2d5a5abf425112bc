// A playable level: the scene to load, its type (endless, career, multiplayer) and the scenario
// the generation scheduler plays in it, with the player's stored statistics for it.
//
// Contract:
// - Levels are made only through Level::Create, which numbers them within their type in the order
//   they are made and keeps them in that type's list for the whole process (LevelsManager holds
//   the lists). A type outside the three makes nothing.
// - name() is "level_" + type name + "_" + id; it is the stem of every statistics key.
// - Run() counts an attempt, reports the start and loads the level: through "loadingScene" from
//   the main menu, else by loading the current scene again. End() records the finished run.
#pragma once

#include <string>
#include <string_view>

#include "game/modes/LevelStatistic.h"

// A named play mode; analytics reports use its name.
class LevelMode {
  public:
    std::string name;
    explicit LevelMode(std::string n) : name(std::move(n)) {}
    const std::string& ToString() const { return name; }
    bool operator==(const LevelMode& o) const { return name == o.name; }

    static const LevelMode& Endless();
    static const LevelMode& Career();
    static const LevelMode& Multiplayer();
};

class Level {
  public:
    enum class LevelType { endless = 0, career = 1, multiplayer = 2 };
    enum class ScenarioType { Normal = 0, PursuitRun = 1, GoldRun = 2, EscapeRun = 3, Test = 4 };

    static constexpr const char* LoadingSceneName = "loadingScene";

    std::string scene_name;
    LevelType type = LevelType::endless;
    ScenarioType scenario = ScenarioType::Normal;
    int id = 0;

    // Makes a level, numbers it and appends it to its type's list; null for an unknown type.
    static Level* Create(std::string sceneName, LevelType type, ScenarioType scenario);

    int number() const { return id + 1; }
    std::string name() const;
    LevelStatistic levelStatistic() const { return LevelStatistic(this); }

    // Id 0 of every type is always open; any other needs its unlock key set.
    bool GetLevel_accesible() const;
    void SetLevel_accesible(int acces) const;
    // The unlock key of this level ("levelChBLOCK" + id and so on by type).
    std::string AccessKey() const;

    void Run();
    void End();
    // What a run started now reports: "restart" when it replays the last level, else
    // "run_another_level".
    static const char* RunAction();
    // The run now has n stars: recorded for the run and offered to the best.
    static void SaveStars(int n);

    // Selects a level from a command-line text "endless:N" or "career:N" and runs it as the
    // play button of the main menu would (through the loading scene). False with a reason when
    // the text names no registered level.
    static bool RunFromCommandLine(const std::string& levelText, std::string& error);

    static const char* TypeName(LevelType t);
    static const char* ScenarioName(ScenarioType s);

  private:
    Level(std::string sceneName, LevelType t, ScenarioType s, int levelId)
        : scene_name(std::move(sceneName)), type(t), scenario(s), id(levelId) {}
    void RunFrom(bool fromMainMenu);
};
