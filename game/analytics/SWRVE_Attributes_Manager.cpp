/*
 * Collects player values as text in a map and passes it to the analytics client's userUpdate. Both
 * senders first ask Ready, then count the event just before sending it.
 */
#include "game/analytics/SWRVE_Attributes_Manager.h"

#include <charconv>

#include "game/analytics/AnalyticsClient.h"
#include "game/modes/LevelsManager.h"
#include "game/profile/GameSettings.h"

namespace {
// Without a precision, to_chars writes the shortest text that reads back as the same float, such
// as 0.1, and ignores the locale. It adds no terminating zero, so the string is cut at the
// returned end pointer.
std::string Float(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}
}  // namespace

// Sets Inicialized itself, so a send that comes before this frame's Update still passes once the
// client is up. The switch is not remembered but read on each call.
bool SWRVE_Attributes_Manager::Ready() {
    if (!Inicialized && AnalyticsRuntime::Client().isInitialised()) Inicialized = true;
    return Inicialized && AnalyticsRuntime::SendingOn();
}

void SWRVE_Attributes_Manager::Update() {
    if (!Inicialized && AnalyticsRuntime::Client().isInitialised()) Inicialized = true;
}

void SWRVE_Attributes_Manager::UpdateUserAttributes() {
    if (!Ready()) return;
    AnalyticsPayload a;
    // With no current level the per-level keys are left out and just the two mode totals go. The
    // level's name starts each key, which keeps levels with different names apart.
    if (Level* level = LevelsManager::currentLevel()) {
        std::string l = level->name();
        LevelStatistic s = level->levelStatistic();
        a[l + "_attempts"] = std::to_string(s.Attempts());
        a[l + "_first_time"] = Float(s.FirstTime());
        a[l + "_longest_time"] = Float(s.LongestTime());
        a[l + "_top_speed"] = Float(s.TopSpeed());
        a[l + "_top_score"] = std::to_string(s.TopScore());
        a[l + "_top_star"] = std::to_string(s.TopStar());
        a[l + "_cash_erned_first_time"] = std::to_string(s.FirstTimeCashEarned());
        a[l + "_top_cash_erned"] = std::to_string(s.TopCashErned());
    }
    a["career_Level"] = std::to_string(LevelsManager::ModeStat::Career().TopReachedLevel());
    a["endless_Level"] = std::to_string(LevelsManager::ModeStat::Endless().TopReachedLevel());
    AnalyticsRuntime::CountEvent();
    AnalyticsRuntime::Client().userUpdate(a);
}

void SWRVE_Attributes_Manager::UpdateUserCurrencies() {
    if (!Ready()) return;
    AnalyticsRuntime::CountEvent();
    AnalyticsRuntime::Client().userUpdate({{"gold", std::to_string(GameSettings::score())},
                                           {"nitro", std::to_string(GameSettings::nitro())},
                                           {"shield", std::to_string(GameSettings::shield())},
                                           {"health", std::to_string(GameSettings::health())},
                                           {"fuel", Float(GameSettings::gas())}});
}
