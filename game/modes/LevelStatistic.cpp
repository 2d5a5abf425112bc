/*
 * Each getter and setter is one access to the shared preferences store, under a key built from the
 * level's name, with the default given at the call for when nothing is stored. Attempts, first
 * time and first cash overwrite what is there, while the record setters first read through their
 * own getter and write only a larger value.
 */
#include "game/modes/LevelStatistic.h"

#include "engine/prefs/PrefsStore.h"
#include "game/modes/Level.h"

namespace {

kv::PrefsStore& Store() {
    return kv::PrefsStore::Instance();
}

}  // namespace

// A null level is accepted and gives keys such as "level_none_topScore", so views without a level
// share one set of entries.
std::string LevelStatistic::Key(std::string_view suffix) const {
    std::string k = level ? level->name() : std::string("level_none");
    k += suffix;
    return k;
}

int LevelStatistic::Attempts() const {
    return Store().GetInt(Key(AttemptsKey), 0);
}
// A plain overwrite: IsFirstTime() holds only while the stored count is exactly 1.
void LevelStatistic::Attempts(int value) const {
    Store().SetInt(Key(AttemptsKey), value);
}

float LevelStatistic::FirstTime() const {
    return Store().GetFloat(Key(FirstTimeKey), 1.f);
}
void LevelStatistic::FirstTime(float value) const {
    Store().SetFloat(Key(FirstTimeKey), value);
}

int LevelStatistic::FirstTimeCashEarned() const {
    return Store().GetInt(Key(FirstCashKey), 0);
}
void LevelStatistic::FirstTimeCashEarned(int value) const {
    Store().SetInt(Key(FirstCashKey), value);
}

float LevelStatistic::LongestTime() const {
    return Store().GetFloat(Key(LongestTimeKey), 0.f);
}
void LevelStatistic::LongestTime(float value) const {
    // The getter gives 0 when nothing is stored, so a zero or negative time creates no entry.
    if (value > LongestTime()) Store().SetFloat(Key(LongestTimeKey), value);
}

int LevelStatistic::TopScore() const {
    return Store().GetInt(Key(TopScoreKey), 0);
}
void LevelStatistic::TopScore(int value) const {
    if (value > TopScore()) Store().SetInt(Key(TopScoreKey), value);
}

float LevelStatistic::TopSpeed() const {
    return Store().GetFloat(Key(TopSpeedKey), 0.f);
}
void LevelStatistic::TopSpeed(float value) const {
    if (value > TopSpeed()) Store().SetFloat(Key(TopSpeedKey), value);
}

int LevelStatistic::TopStar() const {
    return Store().GetInt(Key(TopStarKey), 0);
}
void LevelStatistic::TopStar(int value) const {
    if (value > TopStar()) Store().SetInt(Key(TopStarKey), value);
}

int LevelStatistic::TopCashErned() const {
    return Store().GetInt(Key(TopCashKey), 0);
}
void LevelStatistic::TopCashErned(int value) const {
    if (value > TopCashErned()) Store().SetInt(Key(TopCashKey), value);
}
