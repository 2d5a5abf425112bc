// The in-level interface manager: shows either the HUD or exactly one full-screen window (pause,
// save-me, out of gas, out of nitro or shields, the stores, rate-me, ...), and freezes the run
// while a window is up.
//
// Every switch goes through HideAll_AndShow. Showing a window stops the run (time scale 0 and
// the gameplay camera's pause flag); every way back to play (ContinueGameplay, Back without a
// menu, the pause's TurnOff, the manager being disabled when the scene closes) goes through
// FastUnPause. Buttons and gameplay reach the manager through GuiManager::instance().
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/util/SingletonBehaviour.h"

class TimeCount;
class FillTankMenu;
class BackButton;

class GuiManager : public SingletonBehaviour<GuiManager> {
    KV_COMPONENT(GuiManager)
  public:
    enum class HudBehavior { SHOW_HUD = 0, HIDE_HUD = 1 };
    enum class MenuBehavior { BACK = 0, OTHER_MENU = 1 };
    using Obj = kv::Handle<kv::SceneObject>;

    static constexpr const char* WindowTag = "window";

    // The windows.
    Obj pauseMenu, saveMe, rateMe, earnVideoFailure, moreGold, moreHealth, nitro, shield, needMoreGold,
        firstTimeGas, healtPackUp, onHealthEarnedWindow, FirstTimeGameOver;
    Obj hud;
    Obj OnHideHudObject;  // shown exactly while the HUD is hidden
    std::vector<Obj> AllWindows;
    Obj previousWindow;
    Obj currentPanel;  // the window shown now; none while playing
    bool back_action = false;
    kv::Handle<kv::TextMesh> M_OutOfHP_D__tittle_text_mesh;
    kv::Handle<kv::TextMesh> M_CarIsSmashed_D__tittle_text_mesh;
    kv::Handle<FillTankMenu> GasFill;
    Obj tutorial;
    kv::Handle<TimeCount> licznikRepairMe;
    float planeShake = 0;
    float damageShake = 0;
    float speedShake = 0;

    // Devices with this much memory or less skip the rate-me window.
    static constexpr int LowMemoryMB = 980;
    // The device's memory in MB (the platform's answer; tests may set it).
    static int deviceMemoryMB;
    // Debug builds always offer the rate-me window.
    static bool debugMode;

    void HideAll_AndShow(kv::SceneObject* exclude, HudBehavior hudBehavior, kv::SceneObject* previous,
                         MenuBehavior button);
    void OpenWindow(kv::SceneObject* window, kv::SceneObject* previous);
    void PauseMenu();
    void FilureWindow();
    void Back(kv::SceneObject* backMenu);
    void ContinueGameplay();
    void SetupBackButton(BackButton* button);
    void EndGameMenu();
    void EndGameMenuAtCareer();
    void SuccessfulLevelMenuAtCareer();
    void GasOutFirstTime();
    void GasOut(int time_to_get_one_free);
    void NitroOut();
    void ShieldOut();
    void ShowRateMe();

    static void FastPause();
    static void FastUnPause();
    // The gameplay camera's pause flag, when there is a gameplay camera.
    static void SetCameraPause(bool paused);

    bool hudShown() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    // The game controller's part of Update: Start, a pulled-out controller, and the window's buttons.
    void UpdatePad();
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void CollectWindows();
    void ShowPlay();
    void StartCountdown(TimeCount* c, float timeToEnd, bool running);
    void OnRunEvent(int id);
    bool started_ = false;
    int runEvents_ = 0;
};
