// The game's 22 achievements, awarded by index.
//
// Gameplay and garage code award through checkAndSet(id); an award is held in memory as new
// (ListOfNewAchievementsId) until the main menu writes it with SaveNewAchievements(), so a run's
// awards reach the store when the player is back in the menu. Titles are the stems of the stored
// keys ("ACH" + title: earned, "ACH0P" + title: progress) and are kept exactly, typos included.
//
// Who awards: the speed alert (SpeedShown, rows 0-3), the run state's first damage (5-7) and its
// end-of-run count (18-21), the repair button (8), the scheduler's boss fights (9), the lane
// controls (10), the profile's cash save (11-13), the garage purchases (PartBought, CarBought,
// GoldPaintBought: rows 16 and 17). Rows 4, 14 and 15 have no rule that awards them.
#pragma once

#include <string>
#include <vector>

class Achievement {
  public:
    Achievement(std::string hashName, std::string name, std::string googleHash);

    std::string hashName;    // the short code
    std::string name;        // the title shown, also the stem of the store keys
    std::string GoogleHash;  // the game-services id (configuration; nothing reports it)
    std::string info;
    bool have = false;
    float progress = 0;

    std::string haveKey() const { return "ACH" + name; }
    std::string progressKey() const { return "ACH0P" + name; }
    void save() const;
    void load();
    void achieve() { have = true; }
};

class Achievements {
  public:
    static constexpr int Count = 22;
    // Row indices named by the rules that award them.
    static constexpr int Hardest = 4, FixMeUp = 8, ClearSkies = 9, LazyKorvane = 10, PimpMyCar = 16,
                         SheikOnTheRoad = 17;

    static std::vector<Achievement>& ListOfAchievements();
    static std::vector<int>& ListOfNewAchievementsId();
    static int achieved;
    static int notAchieved;
    static float progress;
    static bool waitingForUpdateProgress;

    // Awards achievement `id`: returns `id`, or -1 when it is already earned or no such row exists.
    // Nothing is written to the store here.
    static int checkAndSet(int id);
    // Recounts achieved / notAchieved and progress (the share earned, 0..1).
    static void ReLoadProgress();
    // Writes every new award, in award order, and empties the list (the main menu's save).
    static void SaveNewAchievements();
    // Builds the table again from the store, dropping unsaved awards (a profile reset, tests).
    static void Restart();
    // Builds the table from the store if nothing has yet (a level's start does, for a run
    // started straight into it).
    static void EnsureLoaded();

    // The speed alert showed `value` in the player's unit: 115/185, 140/225, 155/250 and 205/330
    // (MPH/km/h) award rows 0 to 3. Returns the row awarded, or -1.
    static int SpeedShown(int value);
    // Garage purchases: any paint, rims, neon or spoiler (row 16); a car (row 16 once cars 0-4 are
    // all owned, which the caller tells); a gold paint (row 17; it is a paint too).
    static void PartBought();
    static void CarBought(bool firstFiveCarsOwned);
    static void GoldPaintBought();

    // The titles earned so far, in table order.
    static std::vector<std::string> EarnedTitles();
    // x as a percentage with two decimals and a point whatever the locale ("22.73%").
    static std::string Percent(float x);
};
