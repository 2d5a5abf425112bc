/*
 * Sends sign-in, scores and achievements to a replaceable provider, and keeps the sign-in flags.
 * Services returns the provider given to SetServices or else a static local one, which stores each
 * board as a string of numbers and each achievement as a flag in PrefsStore. Authenticate raises
 * its flags, then the provider's callback settles them and the stored choice about signing in on
 * start.
 */
#include "game/services/GameServiceMgr.h"

#include <algorithm>
#include <sstream>

#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/ServiceSettings.h"

bool GameServiceMgr::loggedIn = false;
bool GameServiceMgr::authenticating = false;
bool GameServiceMgr::userTriedToAuthenticate = false;

namespace {
IGameServices*& Injected() {
    static IGameServices* s = nullptr;
    return s;
}

// Reading stops at the first token that is not a number; the entries before it are kept.
std::vector<long long> ReadBoard(const std::string& board) {
    std::vector<long long> v;
    std::istringstream in(kv::PrefsStore::Instance().GetString("gs_board_" + board, ""));
    long long x;
    while (in >> x) v.push_back(x);
    return v;
}
}  // namespace

void LocalGameServices::SignIn(std::function<void(bool, const std::string&)> done) {
    bool ok = kv::ServiceSettings::Instance().GetBool("services.local_sign_in", true);
    if (done) done(ok, ok ? "local-player" : "sign-in is switched off");
}

void LocalGameServices::SubmitScore(const std::string& board, long long score) {
    std::vector<long long> v = ReadBoard(board);
    v.push_back(score);
    std::sort(v.begin(), v.end(), std::greater<>());
    // Equal scores each take a place. On a full board whose lowest is 300, 250 sorts eleventh and
    // is cut, while 350 pushes the 300 out.
    if (v.size() > kBoardSize) v.resize(kBoardSize);
    std::ostringstream out;
    for (long long x : v) out << x << ' ';
    kv::PrefsStore::Instance().SetString("gs_board_" + board, out.str());
}

std::vector<long long> LocalGameServices::TopScores(const std::string& board, size_t count) {
    std::vector<long long> v = ReadBoard(board);
    // No sort is needed, since SubmitScore stores the board best first.
    if (v.size() > count) v.resize(count);
    return v;
}

void LocalGameServices::UnlockAchievement(const std::string& id) {
    kv::PrefsStore::Instance().SetInt("gs_ach_" + id, 1);
}

bool LocalGameServices::AchievementUnlocked(const std::string& id) {
    return kv::PrefsStore::Instance().GetInt("gs_ach_" + id, 0) != 0;
}

IGameServices& GameServiceMgr::Services() {
    static LocalGameServices local;
    return Injected() ? *Injected() : local;
}

void GameServiceMgr::SetServices(IGameServices* s) {
    // Only the pointer changes; the sign-in flags keep their values.
    Injected() = s;
}

bool GameServiceMgr::dontAuthenticateOnStart() {
    return kv::PrefsStore::Instance().GetInt("GPGDontAuthenticate", 0) != 0;
}

void GameServiceMgr::dontAuthenticateOnStart(bool v) {
    kv::PrefsStore::Instance().SetInt("GPGDontAuthenticate", v ? 1 : 0);
}

void GameServiceMgr::Authenticate() {
    userTriedToAuthenticate = true;
    // Both flags go up before SignIn, as the local provider reports inside the call; raised later,
    // authenticating would stay true.
    authenticating = true;
    Services().SignIn([](bool ok, const std::string&) {
        authenticating = false;
        if (!ok) {
            dontAuthenticateOnStart(true);
            return;
        }
        loggedIn = true;
        // False here if Reset ran before the outcome came: the sign-in still counts, but the
        // stored choice stays as it was.
        if (userTriedToAuthenticate) {
            dontAuthenticateOnStart(false);
            userTriedToAuthenticate = false;
        }
    });
}

void GameServiceMgr::Reset() {
    loggedIn = authenticating = userTriedToAuthenticate = false;
    Injected() = nullptr;
}

void GameServiceLeaderboards::OnTouch() {
    report.UIEventSufix = SWRVE_EventsManager::UiInterfaceSufix::Clicked;
    report.customizedPayload = {PayloadsType::CURRENT_LEVEL};
    report.SWRVE_NamedEvent = type == LeaderboardsType::SCORE ? "leaderboards.speed" : "leaderboards.score";
    SWRVE_EventsManager::MenuButton(report);
}

void GameServiceAchievments::OnTouch() {
    report.UIEventSufix = SWRVE_EventsManager::UiInterfaceSufix::Clicked;
    report.customizedPayload = {PayloadsType::CURRENT_LEVEL};
    report.SWRVE_NamedEvent = "achievements";
    SWRVE_EventsManager::MenuButton(report);
}
