// The player's eight statistics for one level, read from and written to the preferences store at
// the moment of use (nothing is cached, so two views of a level always agree).
//
// Keys are the level's name followed by "attempts" (no separator) or by "_firstTime",
// "_firstCashEarned", "_longestTime", "_topScore", "_topSpeed", "_topStar", "_topCashErned".
// The record values (longest, top score, speed, stars, cash) only ever rise: a setter writes only
// a value strictly greater than the stored one. FirstTime reads 1 until a first run is recorded.
#pragma once

#include <string>
#include <string_view>

class Level;

class LevelStatistic {
  public:
    explicit LevelStatistic(const Level* l) : level(l) {}

    const Level* level;

    int Attempts() const;
    void Attempts(int value) const;
    bool IsFirstTime() const { return Attempts() == 1; }

    float FirstTime() const;
    void FirstTime(float value) const;
    int FirstTimeCashEarned() const;
    void FirstTimeCashEarned(int value) const;

    float LongestTime() const;
    void LongestTime(float value) const;
    int TopScore() const;
    void TopScore(int value) const;
    float TopSpeed() const;
    void TopSpeed(float value) const;
    int TopStar() const;
    void TopStar(int value) const;
    int TopCashErned() const;
    void TopCashErned(int value) const;

    // The store key of one statistic: the level's name + suffix.
    std::string Key(std::string_view suffix) const;

    static constexpr const char* AttemptsKey = "attempts";
    static constexpr const char* FirstTimeKey = "_firstTime";
    static constexpr const char* FirstCashKey = "_firstCashEarned";
    static constexpr const char* LongestTimeKey = "_longestTime";
    static constexpr const char* TopScoreKey = "_topScore";
    static constexpr const char* TopSpeedKey = "_topSpeed";
    static constexpr const char* TopStarKey = "_topStar";
    static constexpr const char* TopCashKey = "_topCashErned";
};
