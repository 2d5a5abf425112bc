/*
 * Turns the outcome of a rewarded video into a reward. RequestRewardedVideo stores the kind and
 * marks a request pending, AdsScript plays the video, and OnVideoFinished grants, saves, reports
 * to analytics and then tells the menu and the Watched callback. The kind and the pending flag are
 * static, so they describe just the latest request. Update drives the adverts' clock.
 */
#include "game/services/CallBacks.h"

#include "engine/core/Time.h"
#include "engine/prefs/ServiceSettings.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/services/AdsScript.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

CallBacks::AdmobRewardType CallBacks::admobRewardType = CallBacks::AdmobRewardType::HEALTH;
int CallBacks::rewardsGranted = 0;

namespace {
bool& Pending() {
    static bool pending = false;
    return pending;
}
}  // namespace

std::function<void(bool)>& CallBacks::Watched() {
    static std::function<void(bool)> f;
    return f;
}

// The kind and the flag are set before the call because a refused video reports its outcome inside
// it, and OnVideoFinished reads both.
void CallBacks::RequestRewardedVideo(AdmobRewardType kind) {
    admobRewardType = kind;
    Pending() = true;
    AdsScript::ShowRewardedVideo([](bool completed) { OnVideoFinished(completed); });
}

void CallBacks::OnVideoFinished(bool completed) {
    bool grant = completed && Pending();
    // Cleared whatever the outcome, so a second report for the same request grants nothing.
    Pending() = false;
    if (grant) {
        switch (admobRewardType) {
            case AdmobRewardType::HEALTH:
                GameSettings::health(GameSettings::health() + 1);
                break;
            case AdmobRewardType::FUEL_UP:
                GameSettings::gas(1);
                break;
            case AdmobRewardType::CASH:
                GameSettings::AddCash(
                    (long long)kv::ServiceSettings::Instance().GetNumber("ads.video_cash_reward", 100));
                break;
            case AdmobRewardType::NITRO:
                // In a run the video fills the run's nitro store, as the out-of-nitro window's
                // paid offer does; in the menu it adds to the profile's nitro.
                if (PlayerManager* p = PlayerManager::instance())
                    p->Nitro.addNitro(10000);
                else
                    GameSettings::nitro(GameSettings::nitro() + 1);
                break;
            case AdmobRewardType::SHIELD:
                GameSettings::shield(GameSettings::shield() + 1);
                break;
        }
        ++rewardsGranted;
        GameSettings::Save();
    }
    SWRVE_EventsManager::OnVideo(completed);
    // The menu's cash panel follows the cash video through the dispatcher.
    if (admobRewardType == AdmobRewardType::CASH) {
        // A refused video also ends in the failure branch, since it reports completed as false.
        if (grant)
            _Menu_LeveL_EventDispatcher::CashEarned();
        else if (!completed)
            _Menu_LeveL_EventDispatcher::CashFailure();
    }
    if (Watched()) Watched()(completed);
}

void CallBacks::Reset() {
    admobRewardType = AdmobRewardType::HEALTH;
    rewardsGranted = 0;
    Pending() = false;
    Watched() = nullptr;
}

void CallBacks::Update() {
    // Unscaled time, because the local advert sets the time scale to 0; with scaled steps it would
    // never reach its end.
    AdsScript::Tick(kv::Time::unscaledDeltaTime());
}
