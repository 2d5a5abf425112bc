// The main menu's controller: it switches the menu's screens (stations of the camera manager),
// keeps a history of three screens for Back, reports screen enters and exits to analytics, and
// when the menu opens fills the notification queue: after a run the records, rewards, an offer
// and the score summary; otherwise a pending push reward, the welcome-back reward or the daily
// bonus.
//
// Contract:
// - The last controller created is `instance()`; it is absent once its object is destroyed.
// - ChangeMenuCamera(i, back) glides to station i; unless `back` it pushes the screen it leaves
//   onto the history. Back() pops it (an empty history gives the home screen). A jump
//   (QuickChangeMenuCamera) pushes the screen it leaves too, so Back after a jump returns to the
//   previous screen. A station without an analytics name sends no enter or exit event.
// - HpReward, CashReward and DailyCashReward grant their reward once, when they queue its screen,
//   and write the amount on that screen.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/camera/MenuCamera.h"
#include "game/util/SingletonBehaviour.h"

class MainMenuControler : public kv::Component, public OwnInstance<MainMenuControler> {
    KV_COMPONENT(MainMenuControler)
  public:
    static MainMenuControler* instance() { return Get(); }

    int currentMenuIndex = 0;
    int backMenuIndex = 0;
    int backBackMenuIndex = 0;
    int backBackBackMenuIndex = 0;

    kv::Handle<MenuCamera> CameraNotification;
    kv::Handle<MenuCamera> NeedMoreCashCamera;
    kv::Handle<MenuCamera> MainMenu;
    kv::Handle<MenuCamera> MysteryBoxCamera;
    kv::Handle<MenuCamera> BoosterPacksCamera;
    kv::Handle<MenuCamera> Stores;

    int spawnMoreGames = 10;
    kv::Handle<kv::SceneObject> specialOfferNotify;
    static bool promotion;
    static int pendingCashReward;
    static int pendingHealthReward;
    // Where the reward screens write their amounts (optional).
    kv::Handle<kv::TextMesh> cashRewardText;
    kv::Handle<kv::TextMesh> hpRewardText;
    kv::Handle<kv::TextMesh> dailyRewardText;
    // The random draws of the summary's offers; tests replace it.
    static float (*random)();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ChangeMenuCamera(int cameraIndex, bool back);
    void Back();
    void SetBack(int cameraIndex);
    void QuickChangeMenuCamera(int cameraIndex);
    // Jumps home; home is the root of the history, so the history empties.
    void LoadDefaultMenu();
    void LoadNotificationCamera();
    void NeedMoreCash(const std::string& action);
    void MysteryBox();
    void BoosterPacks();

    // Writes every newly earned achievement to the store and empties the list (the achievements
    // keep that list; nothing is earned before they exist).
    void checkAchievements();

    void HpReward(int amount);
    void CashReward(int amount);
    void DailyCashReward(int amount);
    bool CheckPushNotificationReward();

    void ShowSummaryScreen();
    void ShowStartScreen();

  private:
    static std::string NameOf(int cameraIndex);
    void Shift(int cameraIndex);
    void Glide(int cameraIndex);
    int IdOf(const kv::Handle<MenuCamera>& c, int fallback) const;
    int sceneSub_ = 0;
};
