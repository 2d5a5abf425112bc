// The queue of notification screens shown one after another when the main menu opens (run
// summaries, rewards, the daily bonus, offers). The main menu fills the queue; a sequence runs
// under the notification station from ShowNotifications until the queue is empty, then the menu
// returns to its home screen.
//
// Contract:
// - Screens are shown in the order they were queued; a screen queued while a sequence runs is
//   shown in that sequence. ShowNotifications while a sequence runs does nothing.
// - Each shown screen with a name sends name + ".enter"; the end of a sequence sends the last
//   screen's name + ".main_menu.clicked".
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"
#include "game/util/SingletonBehaviour.h"

class Notification : public SingletonBehaviour<Notification> {
    KV_COMPONENT(Notification)
  public:
    kv::Handle<kv::SceneObject> MoreGames, Records, CashReward, HpReward, SpeedSummaryScreen,
        ScoreSummaryScreen, CashRewardForVideo, CashRewardForFacebook, DailyBonus;

    std::vector<kv::Handle<kv::SceneObject>> notifications;
    std::deque<kv::Handle<kv::SceneObject>> notificationQueue;
    std::string currentScreenName;
    bool IsInProgress = false;
    int id = 0;

    void Awake() override;
    void OnDestroy() override;

    void Enqueue(kv::SceneObject* screen);
    void ShowNotifications();
    void Dequeue();
    void ShowNotification(kv::SceneObject* screen);
    void HideAll();
    kv::SceneObject* Shown() const;

  private:
    int showSub_ = 0, hideSub_ = 0;
};

// The button that moves on to the next notification screen.
class NextNotificationButton : public MenuButton {
    KV_COMPONENT(NextNotificationButton)
  public:
    bool videoAnulledButton = false;
    void OnTouch() override;
    using Touchable::OnTouch;
};

// A run summary screen: the gold the last run earned, and its record sub-screen shown on entry.
class NotificationScore : public kv::Component {
    KV_COMPONENT(NotificationScore)
  public:
    kv::Handle<kv::TextMesh> cash;
    kv::Handle<kv::SceneObject> Record_screen, Share_screen;
    void Start() override;
    void OnEnable() override;
};
