/*
 * Holds the player's profile in memory and moves it to and from the preferences store. The first
 * access through P() runs StartUp(), which counts the session, builds the abilities and loads the
 * stored values; after that the field getters read memory, and the setters for cash and
 * consumables such as nitro also notify the menus and analytics. Changes made in memory reach the
 * store through Save() and its smaller relatives, while some values are read and written in the
 * store directly. SavePoint() commits the store to its file, and an open save batch delays that
 * commit until its outermost end.
 */
#include "game/profile/GameSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/analytics/SWRVE_Currencies.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/camera/MainMenuCameraManager.h"
#include "game/modes/Achievements.h"
#include "game/modes/LevelsManager.h"
#include "game/pickups/LicensePlatesManager.h"
#include "game/ui/MainMenuControler.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

namespace {
// Open save batches; a save point reached inside one waits for the outermost end.
int g_batchDepth = 0;
bool g_batchSaveDue = false;
}  // namespace

namespace {

// Load() overwrites many of these initial values: IsKM starts true here, but a store without its
// key makes it false, and swipe likewise goes from 1 to 0. The fields from speed on are not
// loaded, so they start afresh with the process and with Restart().
struct Profile {
    int cash = 0;
    float gas = 1.0f;
    int nitro = 0;
    int health = 0;
    int shield = 0;
    int time_shift = 0;
    int doublePack = 0;
    int totalGames = 0;
    int swipe = 1;
    bool vibration = true;
    bool IsKM = true;
    int carPrefab = 0;
    int fbscore = 0;
    int startBought = 0;
    int GreatBought = 0;
    int lastShareGameCount = 0;
    int phantom = 0, tooth = 0, likeASir = 0;
    int phantomON = 0, toothON = 0, likeASirON = 0;
    int korvane_fanpage_liked = 0;
    int pellam_fanpage_liked = 0;
    float speedRecord = 0;
    std::array<int, GameSettings::leaderBoard_score_length> leaderBoard_score{};
    std::vector<Ability> abilities;

    float speed = 0;
    int score = 0;
    bool isSpeedRecord = false;
    bool isScoreRecord = false;
    int lastStars = 0;
    bool summary = false;
    bool freeGas = false;
    int number_of_games_played_from_startup = 0;
    int moreGamesShowed = 0;
    int watchedVideoForEarnCash = 0;
    int videosAnnuled = 0;
    Currencies currency = Currencies::Euro;
    std::string KMstring = "km/h";
    std::string MILstring = "MPH";
    std::string EuroString = "\u20ac";
    std::string DolarString = "$";
};

// Reaches the profile without triggering the start-up, which StartUp() itself needs. The object
// never moves, so references to its plain fields stay valid across Restart(), though their values
// change and the elements of abilities are replaced.
Profile& Raw() {
    static Profile p;
    return p;
}

bool g_started = false;
// True while StartUp() runs. The public methods it calls go through P(), which would start it
// again without this flag.
bool g_starting = false;
int g_startCount = 0;

void StartUp();

// Every access goes through here, so that the first one runs the start-up sequence.
Profile& P() {
    if (!g_started && !g_starting) StartUp();
    return Raw();
}

kv::PrefsStore& Store() {
    return kv::PrefsStore::Instance();
}

int Clamp0(int v) {
    return v < 0 ? 0 : v;
}

int Saturate(long long v) {
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The increase a setter reports to analytics: new - old, or 0 when the value went down.
int Granted(int oldValue, int newValue) {
    // From 500 to 800 reports 300, from 800 to 500 reports 0. The subtraction is done in 64 bits
    // because the difference of two ints can overflow an int.
    return Saturate(std::max(0LL, (long long)newValue - oldValue));
}

void StartUp() {
    g_starting = true;
    // Clearing the profile also empties the abilities list, to which InicializeAbilities()
    // appends; without this a restart would double it.
    Raw() = Profile{};
    ++g_startCount;
    GameSettings::Number_of_sessions(GameSettings::Number_of_sessions() + 1);
    GameSettings::InicializeAbilities();
    GameSettings::Load();
    g_starting = false;
    g_started = true;
}

std::string CarKey(const char* stem, int car) {
    return stem + std::to_string(car);
}

void GrantPlates(LicensePlateEnum kind) {
    LicensePlatesManager::GetPlatesForType(kind);
}

}  // namespace

void GameSettings::Restart() {
    // Drops an open batch as well: an EndSaveBatch() for it afterwards finds depth 0 and saves
    // nothing. The start-up runs at once, so the session count goes up by one.
    g_started = false;
    g_batchDepth = 0;
    g_batchSaveDue = false;
    P();
}

int GameSettings::StartCount() {
    P();
    return g_startCount;
}

// --- currencies and consumables ------------------------------------------------------------

int GameSettings::Cash() {
    return Clamp0(P().cash);
}

// Stores the value as given; a negative one reads back as 0 through the getter. The field is set
// before the menu event, so a listener that asks for Cash() gets the new amount.
void GameSettings::Cash(int value) {
    Profile& p = P();
    int old = p.cash;
    p.cash = value;
    _Menu_LeveL_EventDispatcher::UpdateTotal_Score();
    SWRVE_Currencies::Gold(Granted(old, value));
}

void GameSettings::AddCash(long long amount) {
    // Adds in 64 bits and clamps: 2147483000 plus 1000 ends at 2147483647, and 300 minus 500 at 0.
    Cash(int(std::clamp<long long>((long long)Cash() + amount, 0, INT_MAX)));
}

float GameSettings::gas() {
    return P().gas;
}

void GameSettings::gas(float value) {
    // NaN fails both comparisons and ends at 0 too.
    P().gas = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

int GameSettings::nitro() {
    return Clamp0(P().nitro);
}

void GameSettings::nitro(int value) {
    Profile& p = P();
    // The ability list is empty early in the start-up, hence the size test. NitroCapacityAbility
    // must match the row order in InicializeAbilities(). With a capacity of 40, nitro(55) stores
    // 40, and analytics see the increase up to 40, not 55.
    if (p.abilities.size() > size_t(NitroCapacityAbility)) {
        int capacity = p.abilities[NitroCapacityAbility].currentVal();
        if (value > capacity) value = capacity;
    }
    int old = p.nitro;
    p.nitro = value;
    _Menu_LeveL_EventDispatcher::UpdateBoost();
    SWRVE_Currencies::Nitro(Granted(old, value));
}

int GameSettings::health() {
    return Clamp0(P().health);
}

void GameSettings::health(int value) {
    Profile& p = P();
    int old = p.health;
    p.health = value;
    // Sent for each assignment of exactly 0, even when the count was 0 before; a negative value
    // does not send it.
    if (value == 0) SWRVE_EventsManager::OutOfHealth();
    _Menu_LeveL_EventDispatcher::UpdateHealth();
    SWRVE_Currencies::Health(Granted(old, value));
}

int GameSettings::shield() {
    return Clamp0(P().shield);
}

void GameSettings::shield(int value) {
    Profile& p = P();
    int old = p.shield;
    p.shield = value;
    _Menu_LeveL_EventDispatcher::UpdateShield();
    SWRVE_Currencies::Shield(Granted(old, value));
}

int GameSettings::time_shift() {
    return P().time_shift;
}
void GameSettings::time_shift(int value) {
    P().time_shift = value;
}

// --- plain fields ---------------------------------------------------------------------------

int& GameSettings::doublePack() {
    // This and the accessors below return references into the profile. A write through them sends
    // no event and stays in memory until a save that covers the field: Save() for doublePack,
    // saveMyster() for phantom, SaveIsKM() for IsKM.
    return P().doublePack;
}
int& GameSettings::totalGames() {
    return P().totalGames;
}
int& GameSettings::swipe() {
    return P().swipe;
}
bool& GameSettings::vibration() {
    return P().vibration;
}
bool& GameSettings::IsKM() {
    return P().IsKM;
}
int& GameSettings::carPrefab() {
    return P().carPrefab;
}
int& GameSettings::fbscore() {
    return P().fbscore;
}
int& GameSettings::startBought() {
    return P().startBought;
}
int& GameSettings::GreatBought() {
    return P().GreatBought;
}
int& GameSettings::lastShareGameCount() {
    return P().lastShareGameCount;
}
int& GameSettings::phantom() {
    return P().phantom;
}
int& GameSettings::tooth() {
    return P().tooth;
}
int& GameSettings::likeASir() {
    return P().likeASir;
}
int& GameSettings::phantomON() {
    return P().phantomON;
}
int& GameSettings::toothON() {
    return P().toothON;
}
int& GameSettings::likeASirON() {
    return P().likeASirON;
}
float& GameSettings::speedRecord() {
    return P().speedRecord;
}
std::array<int, GameSettings::leaderBoard_score_length>& GameSettings::leaderBoard_score() {
    return P().leaderBoard_score;
}
std::vector<Ability>& GameSettings::abilities() {
    return P().abilities;
}
float& GameSettings::speed() {
    return P().speed;
}
int& GameSettings::score() {
    return P().score;
}
bool& GameSettings::isSpeedRecord() {
    return P().isSpeedRecord;
}
bool& GameSettings::isScoreRecord() {
    return P().isScoreRecord;
}
int& GameSettings::lastStars() {
    return P().lastStars;
}
bool& GameSettings::summary() {
    return P().summary;
}
bool& GameSettings::freeGas() {
    return P().freeGas;
}
int& GameSettings::number_of_games_played_from_startup() {
    return P().number_of_games_played_from_startup;
}
int& GameSettings::moreGamesShowed() {
    return P().moreGamesShowed;
}
int& GameSettings::watchedVideoForEarnCash() {
    return P().watchedVideoForEarnCash;
}
int& GameSettings::videosAnnuled() {
    return P().videosAnnuled;
}
Currencies& GameSettings::currency() {
    return P().currency;
}
std::string& GameSettings::KMstring() {
    return P().KMstring;
}
std::string& GameSettings::MILstring() {
    return P().MILstring;
}
std::string& GameSettings::EuroString() {
    return P().EuroString;
}
std::string& GameSettings::DolarString() {
    return P().DolarString;
}

// --- loading and saving ---------------------------------------------------------------------

void GameSettings::Load() {
    // Fills the fields directly instead of through the setters, so loading sends no menu or
    // currency events and applies no nitro capacity.
    Profile& p = P();
    kv::PrefsStore& s = Store();
    LoadIsKM();
    loadMystery();

    // Three garage items every player owns, granted again at every start.
    s.SetInt(std::string("SpoilerPossesion") + "1" + " " + ToString(itemTypes::FrontSpoiler) + " " + "1", 1);
    s.SetInt(std::string("SpoilerPossesion") + "1" + " " + ToString(itemTypes::RearSpoiler) + " " + "1", 1);
    s.SetInt(std::string("CarpaintPossesion") + "3" + "index" + "1", 1);

    p.fbscore = s.GetInt("fbscore", 0);
    p.totalGames = s.GetInt("totalGames", 0);
    p.startBought = s.GetInt("startbought", 0);
    p.GreatBought = s.GetInt("great", 0);
    p.lastShareGameCount = s.GetInt("lastShareGameCount", -1);
    p.swipe = s.GetInt("swipe", 0);
    p.vibration = s.GetInt("vibration", 1) == 1;
    p.gas = std::clamp(s.GetFloat("gas", 1.0f), 0.0f, 1.0f);
    // std::clamp passes NaN through because both of its comparisons fail. A stored NaN becomes a
    // full tank, while the gas() setter turns NaN into 0.
    if (std::isnan(p.gas)) p.gas = 1.0f;
    // Counts and cash that went negative in the file read back as 0, as their getters promise.
    p.cash = Clamp0(s.GetInt("totalScore", 0));
    p.nitro = Clamp0(s.GetInt("nitro", 5));
    p.health = Clamp0(s.GetInt(HealthKey, 2));
    p.shield = Clamp0(s.GetInt("shield", 1));
    p.time_shift = s.GetInt("time_shift", 0);
    p.carPrefab = s.GetInt("CurrentCar", 0);
    p.doublePack = s.GetInt("DoublePack", 0);
}

namespace {

void WriteScore() {
    int cash = GameSettings::Cash();
    Store().SetInt("totalScore", cash);
    // Each threshold is tested on its own, so 150000 sets both 11 and 12. The calls repeat at
    // every save while the cash stays above the limit.
    if (cash > 9999) Achievements::checkAndSet(11);
    if (cash > 99999) Achievements::checkAndSet(12);
    if (cash > 999999) Achievements::checkAndSet(13);
    if (MainMenuCameraManager::instance())
        if (MainMenuControler* menu = MainMenuControler::instance()) menu->checkAchievements();
}

// A commit that fails is logged by the store, which keeps the writes for its next save.
// Inside a save batch the commit waits for the end of the batch, so that a purchase's charge
// and grant reach the file together or not at all.
void SavePoint() {
    if (g_batchDepth > 0) {
        g_batchSaveDue = true;
        return;
    }
    Store().Save();
}

}  // namespace

void GameSettings::BeginSaveBatch() {
    // Batches nest, and each Begin needs its own End: a missing one leaves the depth above 0 and
    // holds back later commits until Restart().
    ++g_batchDepth;
}

bool GameSettings::EndSaveBatch() {
    if (g_batchDepth == 0) return true;
    // An inner end returns true although nothing has been written yet; only the outermost one
    // reports the result of the commit.
    if (--g_batchDepth > 0) return true;
    bool due = g_batchSaveDue;
    g_batchSaveDue = false;
    return due ? Store().Save() : true;
}

bool GameSettings::InSaveBatch() {
    return g_batchDepth > 0;
}

void GameSettings::Save() {
    // Nitro, shield, health and cash go through their clamped getters, so a negative count is
    // stored as 0. The secret items, units, leader board and ability levels have their own save
    // methods.
    Profile& p = P();
    kv::PrefsStore& s = Store();
    s.SetInt("DoublePack", p.doublePack);
    s.SetInt("fbscore", p.fbscore);
    s.SetInt("lastShareGameCount", p.lastShareGameCount);
    s.SetInt("startbought", p.startBought);
    s.SetInt("great", p.GreatBought);
    s.SetFloat("gas", p.gas);
    s.SetInt("nitro", nitro());
    s.SetInt("shield", shield());
    saveControl();
    s.SetInt("totalGames", p.totalGames);
    s.SetInt(HealthKey, health());
    // The keys counter keeps its own copy of this count and loads it over "health" at its first
    // use in a process: saving only one of them would bring spent packs back, or lose bought ones.
    s.SetInt(KeysCounterKey, health());
    s.SetInt("time_shift", p.time_shift);
    WriteScore();
    SavePoint();
}

void GameSettings::saveControl() {
    Profile& p = P();
    Store().SetInt("swipe", p.swipe);
    Store().SetInt("vibration", p.vibration ? 1 : 0);
}

void GameSettings::saveScore() {
    P();
    WriteScore();
    SavePoint();
}

void GameSettings::saveMyster() {
    // Save() leaves these six values out, so a change to a secret item needs this call to last.
    Profile& p = P();
    kv::PrefsStore& s = Store();
    s.SetInt("phantom", p.phantom);
    s.SetInt("phantomON", p.phantomON);
    s.SetInt("likeASir", p.likeASir);
    s.SetInt("tooth", p.tooth);
    s.SetInt("likeASirON", p.likeASirON);
    s.SetInt("toothON", p.toothON);
    SavePoint();
}

void GameSettings::loadMystery() {
    Profile& p = P();
    kv::PrefsStore& s = Store();
    p.phantom = s.GetInt("phantom", 0);
    p.likeASir = s.GetInt("likeASir", 0);
    p.tooth = s.GetInt("tooth", 0);
    p.likeASirON = s.GetInt("likeASirON", 0);
    p.toothON = s.GetInt("toothON", 0);
    p.phantomON = s.GetInt("phantomON", 0);
}

void GameSettings::SaveIsKM() {
    Store().SetInt("KM", P().IsKM ? 1 : 0);
}

void GameSettings::LoadIsKM() {
    // Only a stored 1 selects kilometres; without the key the units are miles.
    P().IsKM = Store().GetInt("KM", 0) == 1;
}

void GameSettings::LoadLeaderBoards() {
    Profile& p = P();
    for (int i = 0; i < leaderBoard_score_length; ++i)
        p.leaderBoard_score[size_t(i)] = Store().GetInt("leaderBoard_score" + std::to_string(i), 0);
}

void GameSettings::saveLeaderBoards() {
    Profile& p = P();
    for (int i = 0; i < leaderBoard_score_length; ++i)
        Store().SetInt("leaderBoard_score" + std::to_string(i), p.leaderBoard_score[size_t(i)]);
}

void GameSettings::reset() {
    P();
    Store().DeleteAll();
    // The profile in memory goes too, or the next save would write the old values back.
    Restart();
    Achievements::Restart();
    // Restart() has set the batch depth to 0, so this commits at once even if reset() was called
    // inside a batch. What is stored is not empty: the start-up has already written a session
    // count of 1 and the three garage items.
    SavePoint();
    if (kv::Engine* e = kv::Engine::CurrentOrNull()) e->LoadScene(LevelsManager::MainMenuName);
}

// --- fuel -----------------------------------------------------------------------------------

void GameSettings::BuyGas() {
    gas(1.0f);
    // Set before Save() so that the flag shares its commit with the full tank. No cash is taken
    // here.
    Store().SetInt("restartedTimerFroGas", 0);
    Save();
    P().freeGas = false;
}

void GameSettings::SetOneFreeGas() {
    SetLastTimeFroGasOnFree();
    // Raised before the menu event, so a listener that reads freeGas(), as TankGas does, shows the
    // free face.
    P().freeGas = true;
    _Menu_LeveL_EventDispatcher::UpdateFillGas();
    Save();
}

void GameSettings::SetLastTimeForGas() {
    P();
    Store().SetString(LastTimeForGasKey, DateTime::Now().ToStoredText());
}

void GameSettings::SetLastTimeFroGasOnFree() {
    P();
    Store().SetString(LastTimeForGasKey, DateTime::Sentinel().ToStoredText());
}

DateTime GameSettings::GetLastTimeForGas() {
    P();
    const DateTime fallback = DateTime::Sentinel();
    // A missing key yields the sentinel's own text, which parses, so the warning below is kept for
    // text that is present but malformed.
    std::string text = Store().GetString(LastTimeForGasKey, fallback.ToStoredText());
    if (auto t = DateTime::FromStoredText(text)) return *t;
    kv::Log::Warning("GameSettings", std::string("stored \"") + LastTimeForGasKey +
                                         "\" is not a date-time (\"" + text + "\"); using the default");
    return fallback;
}

bool GameSettings::IsGasRestartedTimerPreff() {
    P();
    return Store().GetInt("restartedTimerFroGas", 1) == 1;
}

void GameSettings::SetGasRestartedTimerPreff() {
    P();
    Store().SetInt("restartedTimerFroGas", 1);
}

// --- records --------------------------------------------------------------------------------

bool GameSettings::NewScore(int value) {
    Profile& p = P();
    // Re-reads the board because the start-up does not load it; without this the shift below could
    // save zeros over older scores.
    LoadLeaderBoards();
    p.score = value;
    bool record = false;
    // A tie counts, and so does a 0 on an empty board. Scores below first place do not enter: with
    // 900 and 700 on top, another 900 gives 900, 900, 700, but 800 changes nothing.
    if (value >= p.leaderBoard_score[0]) {
        for (int i = leaderBoard_score_length - 1; i > 0; --i)
            p.leaderBoard_score[size_t(i)] = p.leaderBoard_score[size_t(i - 1)];
        p.leaderBoard_score[0] = value;
        saveLeaderBoards();
        record = true;
    }
    p.isScoreRecord = record;
    return record;
}

bool GameSettings::NewSpeed() {
    // Judges the speed() field, which has to be set beforehand. A tie counts as a record, and the
    // new record is set in the store but not committed.
    Profile& p = P();
    p.speedRecord = Store().GetFloat("speedRecord", 0.0f);
    bool record = false;
    if (p.speed >= p.speedRecord) {
        p.speedRecord = p.speed;
        Store().SetFloat("speedRecord", p.speedRecord);
        record = true;
    }
    p.isSpeedRecord = record;
    return record;
}

int GameSettings::CashErnedForNewScore() {
    Profile& p = P();
    // With doublePack at 0 the score is paid once and at 1 twice: 1500 becomes 3000. The product
    // is taken in 64 bits and held within the int range.
    return Saturate((long long)p.score * ((long long)p.doublePack + 1));
}

// --- units and texts ------------------------------------------------------------------------

float GameSettings::returnSpeedInUnits(float s) {
    return P().IsKM ? s * convert + 0.5f : s * convert * KMtoMIL + 0.5f;
}

const std::string& GameSettings::UnitString() {
    return P().IsKM ? P().KMstring : P().MILstring;
}

std::string GameSettings::currencyString() {
    switch (P().currency) {
        case Currencies::Euro:
            return P().EuroString;
        case Currencies::Dolar:
            return P().DolarString;
    }
    return "";
}

// --- values that live only in the store -----------------------------------------------------

int GameSettings::Number_of_sessions() {
    P();
    return Store().GetInt("number_of_sessions", 0);
}

void GameSettings::Number_of_sessions(int value) {
    P();
    Store().SetInt("number_of_sessions", value);
}

bool GameSettings::NewUser() {
    // The start-up raises the count before it can be read from outside, so the first run sees 1
    // and the second 2. After reset() the player counts as new again.
    int n = Number_of_sessions();
    return n == 0 || n == 1;
}

int GameSettings::Stars_BestScore() {
    P();
    return Store().GetInt("ledstarall", 0);
}

void GameSettings::Stars_BestScore(int value) {
    // The best only rises: with 12 stored, 12 or 9 returns here and LicensePlatesManager is not
    // called.
    if (value <= Stars_BestScore()) return;
    Store().SetInt("ledstarall", value);
    LicensePlatesManager::GetForStars(value);
}

int GameSettings::korvane_fanpage_liked() {
    // Reading has effects: the field is refreshed from the store, and a stored 1 asks for the
    // plates again on each call.
    Profile& p = P();
    p.korvane_fanpage_liked = Store().GetInt("postedus1", 0);
    if (p.korvane_fanpage_liked == 1) GrantPlates(LicensePlateEnum::KORVANE_LIKE);
    return p.korvane_fanpage_liked;
}

void GameSettings::korvane_fanpage_liked(int value) {
    P().korvane_fanpage_liked = value;
    Store().SetInt("postedus1", value);
    if (value == 1) GrantPlates(LicensePlateEnum::KORVANE_LIKE);
}

int GameSettings::pellam_fanpage_liked() {
    Profile& p = P();
    p.pellam_fanpage_liked = Store().GetInt("pellam1", 0);
    if (p.pellam_fanpage_liked == 1) GrantPlates(LicensePlateEnum::PELLAM_LIKE);
    return p.pellam_fanpage_liked;
}

void GameSettings::pellam_fanpage_liked(int value) {
    P().pellam_fanpage_liked = value;
    Store().SetInt("pellam1", value);
    if (value == 1) GrantPlates(LicensePlateEnum::PELLAM_LIKE);
}

bool GameSettings::IsPaidUser() {
    P();
    int v = Store().GetInt("buyed", 0);
    if (v == 1) GrantPlates(LicensePlateEnum::SHOP);
    return v == 1;
}

void GameSettings::IsPaidUser(bool value) {
    P();
    Store().SetInt("buyed", value ? 1 : 0);
    if (value) GrantPlates(LicensePlateEnum::SHOP);
}

bool GameSettings::ShowAdverts() {
    P();
    return Store().GetInt(AdsRemovedKey, 0) != 1;
}

void GameSettings::ShowAdverts(bool value) {
    if (IsPaidUser()) Store().SetInt("advertsonoff", value ? 1 : 0);
}

void GameSettings::PrepareLevelKeys() {
    P();
    // Creates the missing keys with 0 and leaves present values alone, so repeated calls change
    // nothing.
    for (const char* key : {"ledstarall", "planeDefeatNumber2"})
        if (!Store().HasKey(key)) Store().SetInt(key, 0);
}

int GameSettings::planeDefeatNumber() {
    P();
    return Store().GetInt("planeDefeatNumber2", 0);
}

void GameSettings::planeDefeatNumber(int value) {
    P();
    Store().SetInt("planeDefeatNumber2", value);
    if (value > 0) GrantPlates(LicensePlateEnum::DEFEAT_AIR_PLANE);
}

// --- abilities ------------------------------------------------------------------------------

void GameSettings::InicializeAbilities() {
    // One ability with five levels: price[i] is what reaching level i costs and val[i] what it
    // gives, so the first price is 0. For nitro, level 1 costs 1000 and raises the capacity from
    // 40 to 50.
    struct Row {
        const char* name;
        const char* info;
        const char* pre;
        const char* post;
        int price[5];
        int val[5];
    };
    static const Row rows[] = {
        {"SHIELD DURATION", "shield duration", "", "sec", {0, 500, 1000, 5000, 8000}, {5, 8, 10, 15, 20}},
        {"NITRO CAPACITY", "nitro capacity", "", "", {0, 1000, 4000, 20000, 80000}, {40, 50, 60, 70, 80}},
        {"HP CAPACITY", "health pack capacity", "", "", {0, 2000, 8000, 40000, 80000}, {1, 2, 3, 4, 8}},
        {"GOLD MULTIPLIER",
         "multiplier of golden crates value",
         "x",
         "",
         {0, 2000, 8000, 25000, 100000},
         {2, 3, 4, 6, 10}},
    };
    std::vector<Ability>& list = P().abilities;
    for (const Row& r : rows) {
        // The constructor loads the level stored under this name plus "abilities", so renaming a
        // row loses the levels already bought.
        Ability a(r.name);
        a.info = r.info;
        a.pre_format = r.pre;
        a.post_format = r.post;
        for (int i = 0; i < 5; ++i) a.addLevel(r.price[i], r.val[i]);
        list.push_back(std::move(a));
    }
}

// --- per-car customisation ------------------------------------------------------------------

void GameSettings::saveCarpaint(int car, int v) {
    // The save methods for car parts set one key per car, such as Neon2 for car 2, and do not
    // commit; the value reaches the file with a later save.
    P();
    Store().SetInt(CarKey("Carpaint", car), v);
}
void GameSettings::saveNeon(int car, int v) {
    P();
    Store().SetInt(CarKey("Neon", car), v);
}
void GameSettings::saveRims(int car, int v) {
    P();
    Store().SetInt(CarKey("Rims", car), v);
}
void GameSettings::saveFrontSpoiler(int car, int v) {
    P();
    Store().SetInt(CarKey("SpoilerFront", car), v);
}
void GameSettings::saveRearSpoiler(int car, int v) {
    P();
    Store().SetInt(CarKey("SpoilerRear", car), v);
}
int GameSettings::loadCarpaint(int car) {
    // A part that was never saved for this car loads as 0, as in the loaders below.
    P();
    return Store().GetInt(CarKey("Carpaint", car), 0);
}
int GameSettings::loadNeon(int car) {
    P();
    return Store().GetInt(CarKey("Neon", car), 0);
}
int GameSettings::loadRims(int car) {
    P();
    return Store().GetInt(CarKey("Rims", car), 0);
}
int GameSettings::loadFrontSpoiler(int car) {
    P();
    return Store().GetInt(CarKey("SpoilerFront", car), 0);
}
int GameSettings::loadRearSpoiler(int car) {
    P();
    return Store().GetInt(CarKey("SpoilerRear", car), 0);
}
