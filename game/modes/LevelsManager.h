// The registry of playable levels and which one is current.
//
// Contract:
// - All state is static and lives for the whole process: the level lists per type, the current
//   mode and the level last started. The level table (three career missions, three endless
//   levels) is registered once per process, when the first levels manager is created or when
//   the registry is first asked for a level, whichever comes first; a second manager (the menu
//   loaded again) registers nothing more, so ids stay 0..2 per type.
// - The current level id of each type lives in the store ("levelCh", "levelChCareerId",
//   "levelChMultiplayerId"). currentLevel() never fails: a stored id outside its list reads as
//   id 0, and a mode with no levels falls back to the first endless level (both logged).
// - IsInMainMenu() first offers an advertisement, then tells whether the loaded scene is the
//   main menu (many scene components ask it when they start).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/modes/Level.h"

class LevelsManager : public kv::Component {
    KV_COMPONENT(LevelsManager)
  public:
    static constexpr const char* MainMenuName = "main_menu";

    static constexpr const char* EndlessIdKey = "levelCh";
    static constexpr const char* CareerIdKey = "levelChCareerId";
    static constexpr const char* MultiplayerIdKey = "levelChMultiplayerId";

    // Progress over the levels of one type.
    class ModeStat {
      public:
        explicit ModeStat(Level::LevelType t) : type(t) {}
        Level::LevelType type;
        // The highest id among this type's levels with at least one attempt; 0 when none has.
        int TopReachedLevel() const;

        static const ModeStat& Career();
        static const ModeStat& Endless();
        static const ModeStat& Multiplayer();
    };

    void Awake() override;

    // The level table; safe to call any number of times.
    static void RegisterLevels();

    static std::vector<Level*>& Levels_Endless();
    static std::vector<Level*>& Levels_Career();
    static std::vector<Level*>& Levels_Multiplayer();
    static std::vector<Level*>& LevelsOf(Level::LevelType type);

    static LevelMode& CurrentMode();
    // The level last started with Run; null until one was.
    static Level*& last_level();

    static Level* currentLevel();
    static int currentEndlessLevelId();
    static void currentEndlessLevelId(int id);
    static int currentCareerLevelId();
    static void currentCareerLevelId(int id);
    static int currentMultiplayerLevelId();
    static void currentMultiplayerLevelId(int id);
    static int currentLevelNumber() { return currentEndlessLevelId() + 1; }

    // The current level is the one last started.
    static bool Replay();
    // Offers an advertisement, then: the loaded scene is the main menu.
    static bool IsInMainMenu();
    // The same test without the advertisement.
    static bool LoadedSceneIsMainMenu();

    // The level of a type and id, null when there is none.
    static Level* Find(Level::LevelType type, int id);
    // "endless:N" or "career:N" (also "multiplayer:N"): makes that level current (mode and stored
    // id) and returns it; null with a reason when the text names no registered level.
    static Level* SelectFromCommandLine(const std::string& levelText, std::string& error);
};
