/*
 * Runs a social button from touch to reward. OnEnable picks the display state from saved locks,
 * OnTouch starts the social action, and OnProcessingFinished takes its outcome, with
 * ConsumeSuccess paying out and setting the lock that OnEnable reads next time. The processing
 * flag spans the action, so the button can be hidden and shown again meanwhile without a second
 * request. Only the SetUp state accepts touches.
 */
#include "game/services/FBButton.h"

#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/SingleEvent.h"
#include "game/services/ISocialClient.h"

namespace {
constexpr const char* kRecordKey = "share_record_score";
void SetActive(const FBButton::Group& g, bool on) {
    for (auto& h : g)
        if (kv::SceneObject* o = h.get()) o->SetActive(on);
}
}  // namespace

void FBButton::Show(State s) {
    state_ = s;
    // One group is on at a time; an object listed in two groups ends up as the later of these
    // calls leaves it.
    SetActive(BeforeClickStuff, s == State::SetUp);
    SetActive(OnLoadingStuff, s == State::Loading);
    SetActive(OnFaildStuff, s == State::Failed);
    SetActive(OnProcessingFinishedStuff, s == State::Finished);
    SetActive(OnDisabledStuff, s == State::Disabled);
}

void FBButton::OnEnable() {
    if (processing) return Show(State::Loading);
    switch (type) {
        case ShareTypes::shareApplication:
            Show(SingleEventPerDay("share_app").Available() ? State::SetUp : State::Disabled);
            break;
        case ShareTypes::likePellamFanpage:
            Show(GameSettings::pellam_fanpage_liked() ? State::Disabled : State::SetUp);
            break;
        // Disabled once liked; the page is not opened again without the player asking.
        case ShareTypes::likeApplicationFanpage:
            Show(GameSettings::korvane_fanpage_liked() ? State::Disabled : State::SetUp);
            break;
        case ShareTypes::shareNewRecord:
            // The key holds the score last shared: after sharing 5200 the button is disabled while
            // the score is 5200 and set up again at 5300. The default of -1 keeps a score of 0
            // from looking shared.
            Show(kv::PrefsStore::Instance().GetInt(kRecordKey, -1) == GameSettings::score() ? State::Disabled
                                                                                            : State::SetUp);
            break;
        default:
            break;
    }
}

void FBButton::OnTouch() {
    if (!touchable() || processing) return;
    SWRVE_EventsManager::MenuButton(report);
    Show(State::Loading);
    // Must be set before Perform, which may report back before it returns, as the local client
    // does; set afterwards, it would stay true and block later touches.
    processing = true;
    SocialAction a = SocialAction::ShareScore;
    switch (type) {
        case ShareTypes::shareApplication:
            a = SocialAction::ShareApplication;
            break;
        case ShareTypes::shareNewRecord:
            a = SocialAction::ShareNewRecord;
            break;
        case ShareTypes::likeApplicationFanpage:
        case ShareTypes::facebooklikepage:
            a = SocialAction::LikeFanPage;
            break;
        case ShareTypes::likePellamFanpage:
            a = SocialAction::LikeSiblingPage;
            break;
        default:
            break;
    }
    std::string text = "I scored " + std::to_string(GameSettings::score()) + " in Korvane!";
    // The callback holds a handle and not this, so an outcome that arrives after the button is
    // gone is dropped.
    kv::Handle<FBButton> self(this);
    SocialServices::Client().Perform(a, text, GameSettings::score(), [self](bool ok) {
        if (FBButton* b = self.get()) b->OnProcessingFinished(ok);
    });
}

void FBButton::OnProcessingFinished(bool success) {
    processing = false;
    // A failure consumes no lock and pays nothing, so the next OnEnable can offer the action
    // again.
    if (!success) return Show(State::Failed);
    ConsumeSuccess();
    Show(State::Finished);
}

// Pays by type: a plain score share and facebooklikepage bring no cash, yet still reach the save
// at the end.
void FBButton::ConsumeSuccess() {
    switch (type) {
        case ShareTypes::shareApplication:
            SingleEventPerDay("share_app").Consume();
            GameSettings::AddCash(250);
            SWRVE_EventsManager::TellYourFriends();
            break;
        case ShareTypes::shareNewRecord:
            kv::PrefsStore::Instance().SetInt(kRecordKey, GameSettings::score());
            GameSettings::AddCash(GameSettings::score());
            SWRVE_EventsManager::FbShareScore();
            break;
        case ShareTypes::shareNewScore:
            SWRVE_EventsManager::FbShareScore();
            break;
        case ShareTypes::likeApplicationFanpage:
            GameSettings::korvane_fanpage_liked(1);
            GameSettings::AddCash(250);
            SWRVE_EventsManager::BecomeAFan();
            break;
        case ShareTypes::likePellamFanpage:
            GameSettings::pellam_fanpage_liked(1);
            GameSettings::AddCash(250);
            break;
        case ShareTypes::facebooklikepage:
            break;
    }
    GameSettings::Save();
}
