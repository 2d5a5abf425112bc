/*
 * Holds the level table and resolves which level is current from two sources: the mode, kept in
 * memory, and one stored id per level type, used as a position in that type's list. Lookups go
 * through RegisterLevels() first, so they work before a manager component has woken. Reading the
 * current level repairs bad input by falling back, whereas Find() and the command line path refuse
 * it. Lists, mode and last level are function-local statics, built on first use and shared by all
 * callers.
 */
#include "game/modes/LevelsManager.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/services/AdsScript.h"

namespace {

kv::PrefsStore& Store() {
    return kv::PrefsStore::Instance();
}

// Logs a fallback once per distinct cause, so code that asks every frame does not flood the log.
void WarnOnce(const std::string& what) {
    // Only the latest message is remembered, so the sequence A, A, B, A logs three times.
    static std::string last;
    if (what == last) return;
    last = what;
    kv::Log::Warning("LevelsManager.currentLevel", what);
}

bool& Registered() {
    static bool r = false;
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Level modes and mode statistics

const LevelMode& LevelMode::Endless() {
    static const LevelMode m("endless");
    return m;
}
const LevelMode& LevelMode::Career() {
    static const LevelMode m("career");
    return m;
}
const LevelMode& LevelMode::Multiplayer() {
    static const LevelMode m("multiplayer");
    return m;
}

const LevelsManager::ModeStat& LevelsManager::ModeStat::Career() {
    static const ModeStat s(Level::LevelType::career);
    return s;
}
const LevelsManager::ModeStat& LevelsManager::ModeStat::Endless() {
    static const ModeStat s(Level::LevelType::endless);
    return s;
}
const LevelsManager::ModeStat& LevelsManager::ModeStat::Multiplayer() {
    static const ModeStat s(Level::LevelType::multiplayer);
    return s;
}

// Registers first, since the list would otherwise be empty and the result 0. Gaps do not matter:
// attempts on ids 0 and 2 give 2. A result of 0 can mean either no attempts or attempts on level 0
// alone.
int LevelsManager::ModeStat::TopReachedLevel() const {
    RegisterLevels();
    int top = 0;
    for (Level* l : LevelsOf(type))
        if (l->levelStatistic().Attempts() > 0 && l->id > top) top = l->id;
    return top;
}

// ---------------------------------------------------------------------------------------------
// The registry

void LevelsManager::Awake() {
    RegisterLevels();
}

void LevelsManager::RegisterLevels() {
    if (Registered()) return;
    // Set before the levels are created, so a call that comes back here during creation returns at
    // once instead of building the table twice.
    Registered() = true;
    using T = Level::LevelType;
    using S = Level::ScenarioType;
    // Ids serve as list positions and are kept in the store between runs, so changing the order
    // within a type would make saved ids and command lines select other levels.
    Level::Create("level_fast_road", T::career, S::PursuitRun);
    Level::Create("level_road_66", T::career, S::GoldRun);
    Level::Create("level_fast_road", T::career, S::EscapeRun);
    Level::Create("level_fast_road", T::endless, S::Normal);
    Level::Create("level_night", T::endless, S::Normal);
    Level::Create("level_storm_drains", T::endless, S::Normal);
}

std::vector<Level*>& LevelsManager::Levels_Endless() {
    static std::vector<Level*> v;
    return v;
}
std::vector<Level*>& LevelsManager::Levels_Career() {
    static std::vector<Level*> v;
    return v;
}
std::vector<Level*>& LevelsManager::Levels_Multiplayer() {
    static std::vector<Level*> v;
    return v;
}

// A value outside the enum gets the endless list, so callers always receive a valid reference.
std::vector<Level*>& LevelsManager::LevelsOf(Level::LevelType type) {
    switch (type) {
        case Level::LevelType::career:
            return Levels_Career();
        case Level::LevelType::multiplayer:
            return Levels_Multiplayer();
        case Level::LevelType::endless:
        default:
            return Levels_Endless();
    }
}

// The mode is a copy that is not stored: every process starts in endless, while the level ids come
// back from the store.
LevelMode& LevelsManager::CurrentMode() {
    static LevelMode m = LevelMode::Endless();
    return m;
}

Level*& LevelsManager::last_level() {
    static Level* l = nullptr;
    return l;
}

// Matches the mode by name, and a name that is neither career nor multiplayer counts as endless.
// The mode picks both the list and the stored id that indexes it.
Level* LevelsManager::currentLevel() {
    RegisterLevels();
    const std::string& mode = CurrentMode().name;
    Level::LevelType type = Level::LevelType::endless;
    int id = 0;
    if (mode == LevelMode::Career().name) {
        type = Level::LevelType::career;
        id = currentCareerLevelId();
    } else if (mode == LevelMode::Multiplayer().name) {
        type = Level::LevelType::multiplayer;
        id = currentMultiplayerLevelId();
    } else {
        id = currentEndlessLevelId();
    }
    std::vector<Level*>& list = LevelsOf(type);
    // The table registers no multiplayer level, so multiplayer mode ends up here unless one is
    // added elsewhere. Taking the front relies on the table holding at least one endless level.
    if (list.empty()) {
        WarnOnce("no " + std::string(Level::TypeName(type)) +
                 " level is registered; the first endless level is used");
        return Levels_Endless().front();
    }
    // Only the local id is replaced; the store keeps the bad value. With three levels, a stored 7
    // returns level 0 on each call until another id is written.
    if (id < 0 || id >= int(list.size())) {
        WarnOnce("stored " + std::string(Level::TypeName(type)) + " level id " + std::to_string(id) +
                 " is not registered; level 0 is used");
        id = 0;
    }
    return list[size_t(id)];
}

int LevelsManager::currentEndlessLevelId() {
    return Store().GetInt(EndlessIdKey, 0);
}
void LevelsManager::currentEndlessLevelId(int id) {
    Store().SetInt(EndlessIdKey, id);
}
int LevelsManager::currentCareerLevelId() {
    return Store().GetInt(CareerIdKey, 0);
}
void LevelsManager::currentCareerLevelId(int id) {
    Store().SetInt(CareerIdKey, id);
}
int LevelsManager::currentMultiplayerLevelId() {
    return Store().GetInt(MultiplayerIdKey, 0);
}
void LevelsManager::currentMultiplayerLevelId(int id) {
    Store().SetInt(MultiplayerIdKey, id);
}

// Compares Level pointers, so two levels that share a scene still count as different. The null
// test comes first and skips the store lookup when nothing has been started.
bool LevelsManager::Replay() {
    return last_level() != nullptr && currentLevel() == last_level();
}

bool LevelsManager::IsInMainMenu() {
    AdsScript::OfferAdvert();
    return LoadedSceneIsMainMenu();
}

// Without a current engine the answer is false.
bool LevelsManager::LoadedSceneIsMainMenu() {
    kv::Engine* e = kv::Engine::CurrentOrNull();
    return e && e->activeSceneName() == MainMenuName;
}

// Unlike currentLevel(), an id outside the list gives null here, which lets the caller report it.
Level* LevelsManager::Find(Level::LevelType type, int id) {
    RegisterLevels();
    std::vector<Level*>& list = LevelsOf(type);
    if (id < 0 || id >= int(list.size())) return nullptr;
    return list[size_t(id)];
}

// Checks type, id format and registration in that order, and changes the mode and store only after
// all three pass, so a refused text leaves the selection as it was. The error text is written only
// on failure.
Level* LevelsManager::SelectFromCommandLine(const std::string& levelText, std::string& error) {
    RegisterLevels();
    size_t colon = levelText.find(':');
    // Without a colon the whole text becomes the type and the id stays empty, so "career" alone
    // passes the type test and is refused at the id.
    std::string typeText = levelText.substr(0, colon);
    std::string idText = colon == std::string::npos ? std::string() : levelText.substr(colon + 1);
    Level::LevelType type;
    if (typeText == "endless")
        type = Level::LevelType::endless;
    else if (typeText == "career")
        type = Level::LevelType::career;
    else if (typeText == "multiplayer")
        type = Level::LevelType::multiplayer;
    else {
        error = "level '" + levelText + "': the type must be endless or career, as in endless:0";
        return nullptr;
    }
    int id = -1;
    auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    // Parsing stops at the first character that is not part of the number, so the end check is
    // what refuses "2x". A number too large for int sets ec. "-1" parses and is refused later by
    // Find().
    if (idText.empty() || ec != std::errc() || end != idText.data() + idText.size()) {
        error = "level '" + levelText + "': the id after ':' must be a whole number, as in endless:0";
        return nullptr;
    }
    Level* level = Find(type, id);
    if (!level) {
        int count = int(LevelsOf(type).size());
        // An empty list needs its own wording, as the range would read "0..-1"; three levels give
        // "0..2".
        error = "level '" + levelText + "': " +
                (count == 0 ? std::string("no ") + Level::TypeName(type) + " level is registered"
                            : std::string("the ") + Level::TypeName(type) + " ids are 0.." +
                                  std::to_string(count - 1));
        return nullptr;
    }
    // Mode and id are set together because currentLevel() reads both. The stored ids of the other
    // types stay untouched.
    switch (type) {
        case Level::LevelType::career:
            CurrentMode() = LevelMode::Career();
            currentCareerLevelId(id);
            break;
        case Level::LevelType::multiplayer:
            CurrentMode() = LevelMode::Multiplayer();
            currentMultiplayerLevelId(id);
            break;
        case Level::LevelType::endless:
            CurrentMode() = LevelMode::Endless();
            currentEndlessLevelId(id);
            break;
    }
    return level;
}
