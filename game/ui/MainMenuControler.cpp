/*
 * Drives the menu through two mechanisms: a four-slot screen history and a notification queue.
 * Navigation calls update the history first and then move the camera manager, with analytics
 * events for leaving and entering around the move. On Start the controller queues either the
 * after-run summary or the start screen's rewards, and from then on Update looks for pending push
 * rewards each frame. Those pending amounts and the promotion flag are static, so they can be set
 * before a controller exists and outlast the one that reads them.
 */
#include "game/ui/MainMenuControler.h"

#include <map>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefsStore.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/modes/Achievements.h"
#include "game/camera/MainMenuCameraManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/SingleEvent.h"
#include "game/ui/DotString.h"
#include "game/ui/Notification.h"

bool MainMenuControler::promotion = false;
int MainMenuControler::pendingCashReward = 0;
int MainMenuControler::pendingHealthReward = 0;
float (*MainMenuControler::random)() = [] { return kv::Random::value(); };

namespace {
const SingleEvent& WelcomeReward() {
    static const SingleEvent e("rwrdfinl", "7");
    return e;
}
const SingleEventPerDay& DailyCash() {
    static const SingleEventPerDay e("free_cash0");
    return e;
}
void WriteAmount(const kv::Handle<kv::TextMesh>& text, int amount) {
    if (kv::TextMesh* t = text.get()) t->setText("+" + DotString::Convert(amount));
}
}  // namespace

void MainMenuControler::Awake() {
    Set(this);
    // The special offer mark is refreshed on later scene loads too, since the promotion flag may
    // have been set after Start. The handler captures this, so OnDestroy has to unsubscribe it.
    sceneSub_ = gameObject().engine().OnSceneLoaded([this](kv::Scene&) {
        if (promotion)
            if (kv::SceneObject* o = specialOfferNotify.get()) o->SetActive(true);
    });
}

void MainMenuControler::OnDestroy() {
    gameObject().engine().Unsubscribe(sceneSub_);
    // A newer controller may have taken the instance slot already; clearing it then would leave
    // the menu without one.
    if (Get() == this) Clear();
}

void MainMenuControler::Start() {
    if (promotion)
        if (kv::SceneObject* o = specialOfferNotify.get()) o->SetActive(true);
    checkAchievements();
    if (GameSettings::summary()) {
        // The flag is cleared as it is used, so the next opening of the menu shows the start
        // screen unless something sets it again.
        GameSettings::summary() = false;
        ShowSummaryScreen();
    } else {
        ShowStartScreen();
    }
}

void MainMenuControler::Update() {
    CheckPushNotificationReward();
}

std::string MainMenuControler::NameOf(int cameraIndex) {
    MainMenuCameraManager* m = MainMenuCameraManager::instance();
    MenuCamera* c = m ? (*m)[cameraIndex] : nullptr;
    return c ? c->SWRVE_EventName : std::string();
}

// Moves the history from the oldest slot to the newest, because the reverse order would copy one
// value into all of them. With current 3 and history 1, 0, 0, going to 5 gives current 5 and
// history 3, 1, 0; the oldest entry drops out.
void MainMenuControler::Shift(int cameraIndex) {
    backBackBackMenuIndex = backBackMenuIndex;
    backBackMenuIndex = backMenuIndex;
    backMenuIndex = currentMenuIndex;
    currentMenuIndex = cameraIndex;
}

// Without a camera manager only the indices change.
void MainMenuControler::Glide(int cameraIndex) {
    if (MainMenuCameraManager* m = MainMenuCameraManager::instance())
        m->Set_Current_MenuCamera_Id(cameraIndex);
}

void MainMenuControler::ChangeMenuCamera(int cameraIndex, bool back) {
    // The name is read before the index changes, or the exit event would name the new screen.
    std::string leaving = NameOf(currentMenuIndex);
    if (!leaving.empty()) SWRVE_EventsManager::UiEvent(leaving + ".exit");
    if (!back) {
        Shift(cameraIndex);
    } else {
        currentMenuIndex = cameraIndex;
    }
    Glide(cameraIndex);
    std::string entering = NameOf(cameraIndex);
    if (!entering.empty()) SWRVE_EventsManager::UiEvent(entering + ".enter");
}

// Undoes one Shift: current 5 with history 3, 1, 0 becomes current 3 with history 1, 0, 0. The
// zero fed in at the end is the home station, so repeated calls end there.
void MainMenuControler::Back() {
    std::string leaving = NameOf(currentMenuIndex);
    if (!leaving.empty()) SWRVE_EventsManager::UiEvent(leaving + ".exit");
    currentMenuIndex = backMenuIndex;
    backMenuIndex = backBackMenuIndex;
    backBackMenuIndex = backBackBackMenuIndex;
    backBackBackMenuIndex = 0;
    Glide(currentMenuIndex);
    std::string entering = NameOf(currentMenuIndex);
    if (!entering.empty()) SWRVE_EventsManager::UiEvent(entering + ".enter");
}

// Records a screen as current and pushes the old one without moving the camera or sending events.
void MainMenuControler::SetBack(int cameraIndex) {
    Shift(cameraIndex);
}

void MainMenuControler::QuickChangeMenuCamera(int cameraIndex) {
    // The jump goes first, so the glide that follows has nowhere left to go; the history keeps
    // the screen the jump left (not the new one twice).
    std::string leaving = NameOf(currentMenuIndex);
    if (!leaving.empty()) SWRVE_EventsManager::UiEvent(leaving + ".exit");
    if (cameraIndex != currentMenuIndex) Shift(cameraIndex);
    if (MainMenuCameraManager* m = MainMenuCameraManager::instance()) m->quickMenuCamera(cameraIndex);
    std::string entering = NameOf(cameraIndex);
    if (!entering.empty()) SWRVE_EventsManager::UiEvent(entering + ".enter");
}

void MainMenuControler::LoadDefaultMenu() {
    QuickChangeMenuCamera(0);
    // Must follow the jump, which itself pushes the screen being left.
    backMenuIndex = backBackMenuIndex = backBackBackMenuIndex = 0;
}

int MainMenuControler::IdOf(const kv::Handle<MenuCamera>& c, int fallback) const {
    return c ? c->id : fallback;
}

void MainMenuControler::LoadNotificationCamera() {
    QuickChangeMenuCamera(IdOf(CameraNotification, 0));
}

void MainMenuControler::NeedMoreCash(const std::string& action) {
    SWRVE_EventsManager::UiEventWithPayload({{"action", action}}, "need_more_cash.enter");
    ChangeMenuCamera(IdOf(NeedMoreCashCamera, 0), false);
}

void MainMenuControler::MysteryBox() {
    ChangeMenuCamera(IdOf(MysteryBoxCamera, 0), false);
}

void MainMenuControler::BoosterPacks() {
    ChangeMenuCamera(IdOf(BoosterPacksCamera, 0), false);
}

void MainMenuControler::checkAchievements() {
    Achievements::SaveNewAchievements();
}

// The reward is granted and saved even when there is no notification queue to show it. The screen
// is only queued here; the caller has to call ShowNotifications.
void MainMenuControler::HpReward(int amount) {
    if (Notification* n = Notification::instance()) n->Enqueue(n->HpReward.get());
    WriteAmount(hpRewardText, amount);
    GameSettings::health(GameSettings::health() + amount);
    GameSettings::Save();
}

void MainMenuControler::CashReward(int amount) {
    if (Notification* n = Notification::instance()) n->Enqueue(n->CashReward.get());
    WriteAmount(cashRewardText, amount);
    GameSettings::AddCash(amount);
    GameSettings::saveScore();
}

void MainMenuControler::DailyCashReward(int amount) {
    if (Notification* n = Notification::instance()) n->Enqueue(n->DailyBonus.get());
    WriteAmount(dailyRewardText, amount);
    GameSettings::AddCash(amount);
    GameSettings::saveScore();
}

bool MainMenuControler::CheckPushNotificationReward() {
    bool granted = false;
    if (pendingCashReward > 0) {
        int a = pendingCashReward;
        // Zeroed before granting, so the next frame's check cannot grant the same amount twice.
        pendingCashReward = 0;
        CashReward(a);
        granted = true;
    }
    if (pendingHealthReward > 0) {
        int a = pendingHealthReward;
        pendingHealthReward = 0;
        HpReward(a);
        granted = true;
    }
    // Both rewards are queued before the queue is started, so one call presents them together.
    if (granted)
        if (Notification* n = Notification::instance()) n->ShowNotifications();
    return granted;
}

void MainMenuControler::ShowSummaryScreen() {
    Notification* n = Notification::instance();
    if (!n) return;
    const int games = GameSettings::totalGames();
    if (games > 1 && (GameSettings::isScoreRecord() || GameSettings::isSpeedRecord()) &&
        GameSettings::leaderBoard_score()[0] > 1)
        n->Enqueue(n->Records.get());
    n->Enqueue(n->CashRewardForVideo.get());
    // The draw passes about nine times in ten. At most one of the three offers below is then
    // queued, tried in order.
    if (games > 20 && random() >= 0.1f && GameSettings::ShowAdverts()) {
        kv::PrefsStore& store = kv::PrefsStore::Instance();
        int fbshowed = store.GetInt("fbshowed", 0);
        bool fanLeft =
            GameSettings::korvane_fanpage_liked() == 0 || GameSettings::pellam_fanpage_liked() == 0;
        int played = GameSettings::number_of_games_played_from_startup();
        // A first showing needs one draw below 0.25. After one to three showings a second draw
        // below 0.33 is needed as well, about 8 percent together, and after four the offer stops.
        if (games > 5 && random() < 0.25f && fanLeft &&
            (fbshowed == 0 || (fbshowed <= 3 && random() < 0.33f))) {
            n->Enqueue(n->CashRewardForFacebook.get());
            store.SetInt("fbshowed", fbshowed + 1);
        } else if (games > 40 &&
                   played - spawnMoreGames * GameSettings::moreGamesShowed() == spawnMoreGames) {
            // With a spacing of 10 and none shown yet this matches at 10 games played since
            // startup; once shown, the count moves the next match to 20.
            n->Enqueue(n->MoreGames.get());
            ++GameSettings::moreGamesShowed();
        } else if (games > 2 && GameSettings::watchedVideoForEarnCash() <= 3 &&
                   GameSettings::videosAnnuled() <= 3 && random() < 0.5f) {
            n->Enqueue(n->CashRewardForVideo.get());
            ++GameSettings::watchedVideoForEarnCash();
        }
    }
    n->Enqueue(n->ScoreSummaryScreen.get());
    n->ShowNotifications();
}

// At most one kind of reward is given per opening: a push reward first, then the welcome reward,
// then the daily one.
void MainMenuControler::ShowStartScreen() {
    Notification* n = Notification::instance();
    auto start = [&] {
        if (n) n->ShowNotifications();
    };
    if (CheckPushNotificationReward()) {
        // A push reward uses up the other two, so they do not follow at the next opening. The
        // check has already started the queue, hence the plain return.
        WelcomeReward().Consume();
        DailyCash().Consume();
        return;
    }
    if (GameSettings::Number_of_sessions() < 2) {
        // In the earliest sessions the welcome reward is used up without being paid, which keeps
        // it from going to a new player later.
        WelcomeReward().Consume();
        start();
        return;
    }
    if (WelcomeReward().firstTime()) {
        HpReward(1);
        CashReward(250);
        WelcomeReward().Consume();
    } else if (DailyCash().Available()) {
        DailyCashReward(100);
    } else {
        start();
        return;
    }
    WelcomeReward().Consume();
    // Reached after either reward, so a welcome reward also uses up that day's bonus.
    DailyCash().Consume();
    start();
}
