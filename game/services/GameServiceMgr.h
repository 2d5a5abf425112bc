// Game services (sign-in, leaderboards, achievements) on a provider interface. The local
// provider signs in a local player (or fails, with "services.local_sign_in" false) and keeps
// the leaderboards and unlocked achievements in the profile database, so the screens have
// something true to show offline. The project number lives in the settings
// ("services.client_id"), never in code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/player/MenuButton.h"

class IGameServices {
  public:
    virtual ~IGameServices() = default;
    // Reports once: success with a user id, or failure with a reason.
    virtual void SignIn(std::function<void(bool ok, const std::string& userOrError)> done) = 0;
    virtual void SubmitScore(const std::string& board, long long score) = 0;
    // Best first, at most `count`.
    virtual std::vector<long long> TopScores(const std::string& board, size_t count) = 0;
    virtual void UnlockAchievement(const std::string& id) = 0;
    virtual bool AchievementUnlocked(const std::string& id) = 0;
};

class LocalGameServices : public IGameServices {
  public:
    void SignIn(std::function<void(bool, const std::string&)> done) override;
    void SubmitScore(const std::string& board, long long score) override;
    std::vector<long long> TopScores(const std::string& board, size_t count) override;
    void UnlockAchievement(const std::string& id) override;
    bool AchievementUnlocked(const std::string& id) override;
    static constexpr size_t kBoardSize = 10;
};

class GameServiceMgr {
  public:
    static bool loggedIn;
    static bool authenticating;
    static bool userTriedToAuthenticate;

    static IGameServices& Services();
    static void SetServices(IGameServices* s);  // not owned; null: the local provider

    // "GPGDontAuthenticate" in the profile.
    static bool dontAuthenticateOnStart();
    static void dontAuthenticateOnStart(bool v);
    // Sign-in the player asked for.
    static void Authenticate();
    static void SignedOut() { loggedIn = false; }
    static void Reset();
};

// Achievements and leaderboards buttons: their analytics reports (the two leaderboard names are
// crossed, as the dashboards have them).
class GameServiceLeaderboards : public MenuButton {
    KV_COMPONENT(GameServiceLeaderboards)
  public:
    enum class LeaderboardsType { SPEED = 0, SCORE = 1 };
    LeaderboardsType type = LeaderboardsType::SCORE;
    SWRVE_EventsManager::MenuButtonReport report;
    void OnTouch() override;
    using Touchable::OnTouch;
};

class GameServiceAchievments : public MenuButton {
    KV_COMPONENT(GameServiceAchievments)
  public:
    bool done = false;
    SWRVE_EventsManager::MenuButtonReport report;
    void OnTouch() override;
    using Touchable::OnTouch;
};
