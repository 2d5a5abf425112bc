/*
 * Plays a queue of screens one at a time. ShowNotifications raises IsInProgress and calls Dequeue,
 * which swaps the visible screen for the next live one; a touch on NextNotificationButton calls
 * Dequeue again to move on. When the queue runs dry, Dequeue hides the screens, lowers the flag
 * and hands control back to the main menu. The screens collected in Awake are a separate list from
 * the queue: hiding and switching walk that list, while the queue only decides what comes next.
 */
#include "game/ui/Notification.h"

#include "game/analytics/SWRVE_EventsManager.h"
#include "game/camera/MainMenuCameraManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/DotString.h"
#include "game/ui/MainMenuControler.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

void Notification::Awake() {
    SetInstance(this);
    notifications.clear();
    // Only handles set at this moment join the list, so unassigned screens are simply absent from
    // hiding, switching and Shown.
    for (auto* h : {&MoreGames, &Records, &CashReward, &HpReward, &SpeedSummaryScreen, &ScoreSummaryScreen,
                    &CashRewardForVideo, &CashRewardForFacebook, &DailyBonus})
        if (*h) notifications.push_back(*h);
    // The dispatcher's show and hide events reach the queue, which has nothing to do on them.
    showSub_ = _Menu_LeveL_EventDispatcher::AddShowHandler([](int) {});
    hideSub_ = _Menu_LeveL_EventDispatcher::AddHideHandler([](int) {});
}

void Notification::OnDestroy() {
    _Menu_LeveL_EventDispatcher::RemoveShowHandler(showSub_);
    _Menu_LeveL_EventDispatcher::RemoveHideHandler(hideSub_);
    // Another instance may have taken the singleton slot since Awake; it is then left in place.
    if (Stored().get() == this) ClearInstance();
}

void Notification::Enqueue(kv::SceneObject* screen) {
    if (screen) notificationQueue.emplace_back(screen);
}

void Notification::ShowNotifications() {
    if (IsInProgress) return;
    // Raised before the camera and screen calls, so a nested ShowNotifications returns at once
    // instead of starting a second sequence.
    IsInProgress = true;
    if (MainMenuControler* m = MainMenuControler::instance()) m->LoadNotificationCamera();
    HideAll();
    Dequeue();
}

void Notification::Dequeue() {
    while (!notificationQueue.empty()) {
        // The pointer is read before pop_front destroys the handle. Enqueue lets no null in, so a
        // null here is a handle that no longer resolves, and the loop passes on to the next entry.
        kv::SceneObject* next = notificationQueue.front().get();
        notificationQueue.pop_front();
        if (next) return ShowNotification(next);
    }
    if (!currentScreenName.empty()) SWRVE_EventsManager::UiEvent(currentScreenName + ".main_menu.clicked");
    HideAll();
    // Lowered before the menu is loaded, so a ShowNotifications call made from LoadDefaultMenu
    // would start a new sequence rather than be ignored.
    IsInProgress = false;
    if (MainMenuControler* m = MainMenuControler::instance()) m->LoadDefaultMenu();
}

void Notification::ShowNotification(kv::SceneObject* screen) {
    for (auto& h : notifications)
        if (kv::SceneObject* o = h.get()) o->SetActive(o == screen);
    // The queued screen need not be in the collected list, so it is switched on directly as well.
    // The loop above and HideAll do not switch off one that is outside the list.
    screen->SetActive(true);
    // An unnamed screen sends no event and leaves currentScreenName alone, so the closing event in
    // Dequeue carries the last screen that had a name.
    if (!screen->name.empty()) {
        currentScreenName = screen->name;
        SWRVE_EventsManager::UiEvent(screen->name + ".enter");
    }
}

void Notification::HideAll() {
    for (auto& h : notifications)
        if (kv::SceneObject* o = h.get()) o->SetActive(false);
}

// Tests the screen's own active flag, not its parents', and returns the first match in the order
// Awake collected them.
kv::SceneObject* Notification::Shown() const {
    for (auto& h : notifications)
        if (kv::SceneObject* o = h.get(); o && o->activeSelf()) return o;
    return nullptr;
}

void NextNotificationButton::OnTouch() {
    if (videoAnulledButton) ++GameSettings::videosAnnuled();
    if (Notification* n = Notification::instance()) n->Dequeue();
}

void NotificationScore::Start() {
    if (kv::TextMesh* t = cash.get()) t->setText(DotString::Convert(GameSettings::CashErnedForNewScore()));
}

void NotificationScore::OnEnable() {
    // Runs on every enable, so a summary left on its share page opens on the record page again.
    if (kv::SceneObject* r = Record_screen.get()) r->SetActive(true);
    if (kv::SceneObject* s = Share_screen.get()) s->SetActive(false);
}
