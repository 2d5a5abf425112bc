/*
 * Creates and owns the levels, keeps their unlock flags in the preferences store and does the
 * bookkeeping around a run. Run and RunFromCommandLine meet in RunFrom, which counts the attempt,
 * reports the start, records the level as the last one and then asks the engine for a scene. End
 * later takes the results from GameSettings, so SaveStars must have stored the run's stars before
 * it. Statistics objects are made on demand from the level, while the owning list and the lists of
 * LevelsManager are shared static state.
 */
#include "game/modes/Level.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "game/analytics/SWRVE_Attributes_Manager.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/modes/LevelsManager.h"
#include "game/profile/GameSettings.h"
#include "game/services/AdsScript.h"

namespace {

// Levels live for the whole process; the lists of LevelsManager point into this.
std::vector<std::unique_ptr<Level>>& Owned() {
    static std::vector<std::unique_ptr<Level>> v;
    return v;
}

}  // namespace

Level* Level::Create(std::string sceneName, LevelType type, ScenarioType scenario) {
    if (type != LevelType::endless && type != LevelType::career && type != LevelType::multiplayer) {
        kv::Log::Warning("Level.Create", "level '" + sceneName + "' has an unknown type " +
                                             std::to_string(int(type)) + "; it is not registered");
        return nullptr;
    }
    std::vector<Level*>& list = LevelsManager::LevelsOf(type);
    // The id is the list's size before the append, so the first level of a type gets 0 and the
    // third gets 2. The list holds plain pointers; they survive growth of the owning vector
    // because only the unique_ptrs move, not the levels.
    Owned().push_back(
        std::unique_ptr<Level>(new Level(std::move(sceneName), type, scenario, int(list.size()))));
    list.push_back(Owned().back().get());
    return list.back();
}

// These words become part of name() and so of the statistics keys; changing one would leave a
// player's stored values under the old key.
const char* Level::TypeName(LevelType t) {
    switch (t) {
        case LevelType::endless:
            return "endless";
        case LevelType::career:
            return "career";
        case LevelType::multiplayer:
            return "multiplayer";
    }
    return "unknown";
}

const char* Level::ScenarioName(ScenarioType s) {
    switch (s) {
        case ScenarioType::Normal:
            return "Normal";
        case ScenarioType::PursuitRun:
            return "PursuitRun";
        case ScenarioType::GoldRun:
            return "GoldRun";
        case ScenarioType::EscapeRun:
            return "EscapeRun";
        case ScenarioType::Test:
            return "Test";
    }
    return "unknown";
}

std::string Level::name() const {
    return std::string("level_") + TypeName(type) + "_" + std::to_string(id);
}

std::string Level::AccessKey() const {
    switch (type) {
        case LevelType::career:
            return "levelChCareerBLOCK" + std::to_string(id);
        case LevelType::multiplayer:
            return "levelChMultiplayerBLOCK" + std::to_string(id);
        case LevelType::endless:
        default:
            return "levelChBLOCK" + std::to_string(id);
    }
}

bool Level::GetLevel_accesible() const {
    if (id == 0) return true;
    // A key never written reads as 0, so the level is closed; any other stored value opens it.
    return kv::PrefsStore::Instance().GetInt(AccessKey(), 0) != 0;
}

void Level::SetLevel_accesible(int acces) const {
    kv::PrefsStore::Instance().SetInt(AccessKey(), acces);
}

const char* Level::RunAction() {
    return LevelsManager::Replay() ? "restart" : "run_another_level";
}

void Level::Run() {
    RunFrom(LevelsManager::IsInMainMenu());
}

void Level::RunFrom(bool fromMainMenu) {
    LevelStatistic stats = levelStatistic();
    stats.Attempts(stats.Attempts() + 1);
    SWRVE_EventsManager::LevelBegins();
    // RunAction has to be asked before last_level is set below, or this run could be reported as a
    // replay of itself.
    SWRVE_EventsManager::ActionAfterRoadBlock(RunAction());
    LevelsManager::last_level() = this;
    (void)AdsScript::InterstitialReady();
    AdsScript::OfferAdvert();

    kv::Engine* engine = kv::Engine::CurrentOrNull();
    if (!engine) {
        kv::Log::Error("Level.Run", "no engine is running; '" + name() + "' cannot be loaded");
        return;
    }
    // From the menu the loading scene brings in the current level; inside a level a restart
    // reloads the level itself.
    if (fromMainMenu)
        engine->LoadScene(LoadingSceneName);
    else
        engine->LoadScene(engine->activeSceneName());
}

bool Level::RunFromCommandLine(const std::string& levelText, std::string& error) {
    Level* level = LevelsManager::SelectFromCommandLine(levelText, error);
    if (!level) return false;
    if (!kv::Engine::CurrentOrNull()) {
        error = "no engine is running";
        return false;
    }
    // Both scenes are checked before RunFrom, so a level whose scene is absent adds no attempt and
    // reports no start.
    if (!kv::Engine::Current().HasScene(LoadingSceneName) ||
        !kv::Engine::Current().HasScene(level->scene_name)) {
        error = "level '" + levelText + "': scene '" + level->scene_name + "' or '" + LoadingSceneName +
                "' is missing";
        return false;
    }
    level->RunFrom(true);
    return true;
}

void Level::End() {
    LevelStatistic stats = levelStatistic();
    float seconds = kv::Time::timeSinceLevelLoad();
    // RunFrom has already counted this run, so 1 means the first attempt; the two first-run values
    // are written then and left alone on later runs.
    if (stats.Attempts() == 1) {
        stats.FirstTime(seconds);
        stats.FirstTimeCashEarned(GameSettings::CashErnedForNewScore());
    }
    stats.LongestTime(seconds);
    stats.TopScore(GameSettings::score());
    stats.TopSpeed(GameSettings::speed());
    stats.TopStar(GameSettings::lastStars());
    stats.TopCashErned(GameSettings::CashErnedForNewScore());
    SWRVE_EventsManager::LevelEnds(true);
    if (SWRVE_Attributes_Manager* attributes = SWRVE_Attributes_Manager::instance()) {
        attributes->UpdateUserAttributes();
        attributes->UpdateUserCurrencies();
    }
}

void Level::SaveStars(int n) {
    GameSettings::lastStars() = n;
    GameSettings::Stars_BestScore(n);
}
