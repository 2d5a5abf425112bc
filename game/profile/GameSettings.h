// The player's profile: one process-wide set of values (currencies, consumables, records,
// settings, secret items, per-car choices) that every subsystem reads and changes, and the
// operations that load it from and save it to the preferences store under the game's fixed keys.
//
// Contract:
// - All state is static and comes into being at the first use of any value or operation: the
//   session count goes up by one, the abilities are created and Load() fills the stored values.
// - Reads of the store name their defaults; Load() puts stored values into the fields without
//   side effects, but never a negative count or cash.
// - Setters of the consumables change only memory (and refresh the interface and report the
//   grant to analytics); Save() writes them. Save(), saveScore() and saveMyster() are save points:
//   their writes reach the database in one durable transaction before they return. Every other
//   write reaches it within the store's auto-save delay.
// - The health-pack count is written under both of its keys ("health" and the keys counter's)
//   whenever it is saved, so the two never disagree after a restart.
// - reset() empties the store and the profile in memory alike: afterwards the game is on a fresh
//   install's values.
// - Plain fields are reached through accessors returning a reference: GameSettings::summary() = true.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/profile/Ability.h"
#include "game/profile/DateTime.h"
#include "game/profile/itemTypes.h"

class GameSettings {
  public:
    GameSettings() = delete;

    static constexpr float convert = 2.5f;        // internal speed units to km/h
    static constexpr float KMtoMIL = 0.6213712f;  // kilometres to miles
    static constexpr int leaderBoard_score_length = 5;

    // Indices into abilities().
    static constexpr int ShieldDurationAbility = 0;
    static constexpr int NitroCapacityAbility = 1;
    static constexpr int HealthCapacityAbility = 2;
    static constexpr int GoldMultiplierAbility = 3;

    // Currencies and consumables. Getters of cash and counts never return less than 0.
    // Writes the keys a level may write for the first time in play (the best stars, the planes
    // defeated) with their defaults when missing, so that write adds no entry mid-run.
    static void PrepareLevelKeys();
    static int Cash();
    static void Cash(int value);
    // Adds (or with a negative amount takes) cash without overflowing: the result stays in [0, INT_MAX].
    static void AddCash(long long amount);
    static float gas();
    static void gas(float value);  // clamped to [0, 1]
    static int nitro();
    static void nitro(int value);  // capped at the nitro capacity ability
    static int health();
    static void health(int value);
    static int shield();
    static void shield(int value);
    static int time_shift();
    static void time_shift(int value);

    // Stored fields without setter logic.
    static int& doublePack();
    static int& totalGames();
    static int& swipe();  // 1 = swipe, anything else = on-screen buttons
    static bool& vibration();
    static bool& IsKM();
    static int& carPrefab();
    static int& fbscore();
    static int& startBought();
    static int& GreatBought();
    static int& lastShareGameCount();
    static int& phantom();
    static int& tooth();
    static int& likeASir();
    static int& phantomON();
    static int& toothON();
    static int& likeASirON();
    static float& speedRecord();
    static std::array<int, leaderBoard_score_length>& leaderBoard_score();
    static std::vector<Ability>& abilities();

    // Run values, not stored.
    static float& speed();
    static int& score();
    static bool& isSpeedRecord();
    static bool& isScoreRecord();
    static int& lastStars();
    static bool& summary();
    static bool& freeGas();
    static int& number_of_games_played_from_startup();
    static int& moreGamesShowed();
    static int& watchedVideoForEarnCash();
    static int& videosAnnuled();
    static Currencies& currency();
    static std::string& KMstring();
    static std::string& MILstring();
    static std::string& EuroString();
    static std::string& DolarString();

    // Loading and saving.
    static void Load();
    static void Save();
    static void saveControl();
    static void saveScore();
    static void saveMyster();
    static void loadMystery();
    static void SaveIsKM();
    static void LoadIsKM();
    static void LoadLeaderBoards();
    static void saveLeaderBoards();
    static void reset();
    // A save batch: every save point between Begin and the matching End commits once, at the
    // outermost End, in one transaction (End returns whether that commit worked). Nested batches
    // join the outer one.
    static void BeginSaveBatch();
    static bool EndSaveBatch();
    static bool InSaveBatch();

    // Fuel.
    static void BuyGas();
    static void SetOneFreeGas();
    static void SetLastTimeForGas();
    static void SetLastTimeFroGasOnFree();
    static DateTime GetLastTimeForGas();
    static bool IsGasRestartedTimerPreff();
    static void SetGasRestartedTimerPreff();

    // Records.
    static bool NewScore(int value);
    static bool NewSpeed();
    static int CashErnedForNewScore();

    // Units and texts.
    static float returnSpeedInUnits(float speed);
    static const std::string& UnitString();
    static std::string currencyString();

    // Values that live only in the store.
    static int Number_of_sessions();
    static void Number_of_sessions(int value);
    static bool NewUser();
    static bool ReturningUser() { return !NewUser(); }
    static int Stars_BestScore();
    static void Stars_BestScore(int value);
    static int korvane_fanpage_liked();
    static void korvane_fanpage_liked(int value);
    static int pellam_fanpage_liked();
    static void pellam_fanpage_liked(int value);
    static bool IsPaidUser();
    static void IsPaidUser(bool value);
    // False once the player bought the removal of adverts: interstitials read this.
    static bool ShowAdverts();
    static void ShowAdverts(bool value);
    static int planeDefeatNumber();
    static void planeDefeatNumber(int value);

    static void InicializeAbilities();

    // Per-car customisation choices.
    static void saveCarpaint(int car, int carpaint);
    static void saveNeon(int car, int neon);
    static void saveRims(int car, int rims);
    static void saveFrontSpoiler(int car, int frontSpoiler);
    static void saveRearSpoiler(int car, int rearSpoiler);
    static int loadCarpaint(int car);
    static int loadNeon(int car);
    static int loadRims(int car);
    static int loadFrontSpoiler(int car);
    static int loadRearSpoiler(int car);

    // Runs the start-up sequence again, as a new process would (after the store was reopened).
    static void Restart();
    // Counts start-ups in this process, so that values cached elsewhere know when to reload.
    static int StartCount();

    // Store keys shared with other parts of the profile.
    static constexpr const char* HealthKey = "health";
    static constexpr const char* KeysCounterKey = "HJKLOKJHMK";
    static constexpr const char* LastTimeForGasKey = "lastTimeForGas";
    static constexpr const char* AdsRemovedKey = "ads_removed";
};
