/*
 * Switches the screen between play and one window, and freezes the run along with it. Run events
 * arrive as ids through the dispatcher, OnRunEvent() picks the method that prepares the window's
 * countdown and titles, and HideAll_AndShow() makes the switch. currentPanel is what the Escape
 * and pad code decides by, while previousWindow and back_action carry the way back to the back
 * buttons. Update() also shakes the HUD sideways by the sum of three strengths.
 */
#include "game/ui/GuiManager.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/TimeCount.h"
#include "game/modes/TimeManager.h"
#include "game/modes/Tutorial.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ResourcesManager.h"
#include "game/shop/FillTankMenu.h"
#include "game/ui/BackButton.h"
#include "game/ui/InLevelRunState.h"
#include "game/ui/PadMenuFocus.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

int GuiManager::deviceMemoryMB = -1;
bool GuiManager::debugMode = false;

namespace {
int DeviceMemoryMB() {
    // The system is asked once and the answer kept; a value of 0 or more set beforehand is used as
    // it is.
    if (GuiManager::deviceMemoryMB < 0) GuiManager::deviceMemoryMB = SDL_GetSystemRAM();
    return GuiManager::deviceMemoryMB;
}

void LoadMainMenu() {
    if (kv::Engine* e = kv::Engine::CurrentOrNull()) e->LoadScene(LevelsManager::MainMenuName);
}
}  // namespace

void GuiManager::SetCameraPause(bool paused) {
    if (GameplayCameraManager* c = GameplayCameraManager::instance()) c->pause = paused;
}

// Stops time and the gameplay camera together. A second call changes nothing more, so callers may
// freeze the run before HideAll_AndShow() does it again.
void GuiManager::FastPause() {
    kv::Time::setTimeScale(0);
    SetCameraPause(true);
}

void GuiManager::FastUnPause() {
    kv::Time::setTimeScale(1);
    SetCameraPause(false);
}

// Gathers the handles that HideAll_AndShow() switches off. A window field counts only if it is set
// and carries the window tag, and the searches keep an object already listed from being added
// twice. GasFill refers to a component, so its game object is added, without a tag check.
void GuiManager::CollectWindows() {
    for (Obj* w : {&pauseMenu, &saveMe, &rateMe, &earnVideoFailure, &moreGold, &moreHealth, &nitro, &shield,
                   &needMoreGold, &firstTimeGas, &healtPackUp, &onHealthEarnedWindow, &FirstTimeGameOver}) {
        kv::SceneObject* o = w->get();
        if (!o || !o->CompareTag(WindowTag)) continue;
        if (std::find(AllWindows.begin(), AllWindows.end(), *w) == AllWindows.end()) AllWindows.push_back(*w);
    }
    if (FillTankMenu* g = GasFill.get()) {
        Obj w(&g->gameObject());
        if (std::find(AllWindows.begin(), AllWindows.end(), w) == AllWindows.end()) AllWindows.push_back(w);
    }
}

void GuiManager::Awake() {
    SetInstance(this);
    CollectWindows();
    // The run tells the interface what to open through the dispatcher, never by calling it.
    kv::Handle<GuiManager> self(this);
    // The handler holds a handle instead of a plain pointer, so it can check that the manager
    // still exists before using it.
    runEvents_ = _Menu_LeveL_EventDispatcher::AddShowHandler([self](int id) {
        if (GuiManager* g = self.get()) g->OnRunEvent(id);
    });
}

void GuiManager::OnRunEvent(int id) {
    using E = MenuLeveLEventHandlerType;
    switch (E(id)) {
        case E::END_GAME_MENU:
            EndGameMenu();
            break;
        case E::END_GAME_MENU_AT_CAREER:
            EndGameMenuAtCareer();
            break;
        case E::SUCCESSFUL_LEVEL_AT_CAREER:
            SuccessfulLevelMenuAtCareer();
            break;
        case E::GAS_OUT_FIRST_TIME:
            GasOutFirstTime();
            break;
        case E::GAS_OUT:
            GasOut(InLevelRunState::SecondsToWaitForGas());
            break;
        case E::PAUSE_MENU:
            PauseMenu();
            break;
        case E::CONTINUE_GAMEPLAY:
            ContinueGameplay();
            break;
        case E::RATE_ME:
            ShowRateMe();
            break;
        default:
            break;
    }
}

void GuiManager::ShowPlay() {
    HideAll_AndShow(nullptr, HudBehavior::SHOW_HUD, nullptr, MenuBehavior::OTHER_MENU);
    if (kv::SceneObject* t = tutorial.get()) {
        t->SetActive(true);
        if (Tutorial* tu = t->GetComponent<Tutorial>()) tu->InitTutorial();
    }
}

void GuiManager::Start() {
    // From now on OnEnable() shows the play screen itself when the manager is enabled again.
    started_ = true;
    ShowPlay();
}

void GuiManager::OnEnable() {
    // The first enabling is followed by Start, which does the same once.
    if (started_) ShowPlay();
}

void GuiManager::OnDisable() {
    // The time scale does not belong to this object, so it is put back here in case a window is
    // still up.
    FastUnPause();
}

void GuiManager::OnDestroy() {
    if (runEvents_) _Menu_LeveL_EventDispatcher::RemoveShowHandler(runEvents_);
    runEvents_ = 0;
    // The shared instance is cleared only while it is still this manager, so another one
    // registered since then stays in place.
    if (Stored().get() == this) ClearInstance();
}

bool GuiManager::hudShown() const {
    kv::SceneObject* h = hud.get();
    return h && h->activeSelf();
}

// exclude is the window to show, or null for none. previous is the window a back button will
// return to. A null exclude does not unfreeze the run, so ContinueGameplay() and Back() call
// FastUnPause() first.
void GuiManager::HideAll_AndShow(kv::SceneObject* exclude, HudBehavior hudBehavior, kv::SceneObject* previous,
                                 MenuBehavior button) {
    currentPanel = exclude;
    back_action = button == MenuBehavior::BACK;
    bool hide = hudBehavior == HudBehavior::HIDE_HUD;
    if (hide) {
        if (kv::SceneObject* t = tutorial.get())
            if (Tutorial* tu = t->GetComponent<Tutorial>()) tu->ShowHide(false);
    }
    // A window on screen means a frozen run, whichever way it was opened.
    if (exclude) FastPause();
    if (kv::SceneObject* h = hud.get()) h->SetActive(!hide);
    // This must be set before the window is activated below: enabling a window enables its back
    // buttons, and they read previousWindow and back_action through SetupBackButton(). Without a
    // previous window, the new one stands in for it.
    previousWindow = previous ? previous : exclude;
    for (auto& w : AllWindows) {
        kv::SceneObject* o = w.get();
        // The window to be shown is skipped, so one that is already open is not disabled and
        // enabled again.
        if (o && o != exclude) o->SetActive(false);
    }
    if (exclude) exclude->SetActive(true);
    if (kv::SceneObject* o = OnHideHudObject.get()) o->SetActive(hide);
}

void GuiManager::OpenWindow(kv::SceneObject* window, kv::SceneObject* previous) {
    HideAll_AndShow(window, HudBehavior::HIDE_HUD, previous, MenuBehavior::OTHER_MENU);
}

void GuiManager::PauseMenu() {
    HideAll_AndShow(pauseMenu.get(), HudBehavior::HIDE_HUD, nullptr, MenuBehavior::OTHER_MENU);
}

void GuiManager::FilureWindow() {
    // The window open now is passed as the previous one, so the back button of the failure window
    // leads back to it.
    HideAll_AndShow(earnVideoFailure.get(), HudBehavior::HIDE_HUD, currentPanel.get(),
                    MenuBehavior::OTHER_MENU);
}

// Without a menu this resumes play. With one, back_action is true during the switch, so back
// buttons enabled by it keep the backMenu they already have. Going back from a store to save-me,
// for example, does not make save-me its own way back. The flag is dropped right after, so the
// next window opened stores its target again.
void GuiManager::Back(kv::SceneObject* backMenu) {
    if (!backMenu) {
        FastUnPause();
        HideAll_AndShow(nullptr, HudBehavior::SHOW_HUD, nullptr, MenuBehavior::OTHER_MENU);
        return;
    }
    HideAll_AndShow(backMenu, HudBehavior::HIDE_HUD, nullptr, MenuBehavior::BACK);
    back_action = false;
}

void GuiManager::ContinueGameplay() {
    FastUnPause();
    HideAll_AndShow(nullptr, HudBehavior::SHOW_HUD, nullptr, MenuBehavior::OTHER_MENU);
}

void GuiManager::SetupBackButton(BackButton* button) {
    if (!button || back_action) return;
    button->backMenu = previousWindow;
}

void GuiManager::StartCountdown(TimeCount* c, float timeToEnd, bool running) {
    if (!c) return;
    c->timeToEnd = timeToEnd;
    c->run = running;
    // Cleared so that a countdown that has already run out can be used again.
    c->finished = false;
}

void GuiManager::EndGameMenu() {
    _Menu_LeveL_EventDispatcher::RunEvent(MenuLeveLEventHandlerType::REMOVE_ALL_MOBS);
    // Health below 1 takes the out-of-HP time, anything else the smashed-car time. Both titles are
    // filled in either way.
    float t = GameSettings::health() < 1 ? ResourcesManager::M_OutOfHP_D__time_counter
                                         : ResourcesManager::M_CarIsSmashed_D__time_counter;
    StartCountdown(licznikRepairMe.get(), t, true);
    if (kv::TextMesh* m = M_OutOfHP_D__tittle_text_mesh.get())
        m->setText(ResourcesManager::M_OutOfHP_D__tittle);
    if (kv::TextMesh* m = M_CarIsSmashed_D__tittle_text_mesh.get())
        m->setText(ResourcesManager::M_CarIsSmashed_D__tittle);
    HideAll_AndShow(saveMe.get(), HudBehavior::HIDE_HUD, nullptr, MenuBehavior::OTHER_MENU);
}

void GuiManager::EndGameMenuAtCareer() {
    EndGameMenu();
}

void GuiManager::SuccessfulLevelMenuAtCareer() {
    HideAll_AndShow(FirstTimeGameOver.get(), HudBehavior::HIDE_HUD, nullptr, MenuBehavior::OTHER_MENU);
}

void GuiManager::GasOutFirstTime() {
    FastPause();
    // The countdown is loaded with 1200 but left stopped, whereas GasOut() starts its own at once.
    if (FillTankMenu* g = GasFill.get()) StartCountdown(g->timeCount.get(), 1200, false);
    HideAll_AndShow(firstTimeGas.get(), HudBehavior::HIDE_HUD, nullptr, MenuBehavior::OTHER_MENU);
    GameSettings::SetOneFreeGas();
    kv::PrefsStore::Instance().SetInt("firstTimeGass", 0);
}

void GuiManager::GasOut(int time_to_get_one_free) {
    FastPause();
    kv::SceneObject* window = nullptr;
    if (FillTankMenu* g = GasFill.get()) {
        StartCountdown(g->timeCount.get(), float(time_to_get_one_free), true);
        window = &g->gameObject();
    }
    HideAll_AndShow(window, HudBehavior::HIDE_HUD, nullptr, MenuBehavior::OTHER_MENU);
}

void GuiManager::NitroOut() {
    FastPause();
    HideAll_AndShow(nitro.get(), HudBehavior::HIDE_HUD, nullptr, MenuBehavior::OTHER_MENU);
}

void GuiManager::ShieldOut() {
    FastPause();
    HideAll_AndShow(shield.get(), HudBehavior::HIDE_HUD, nullptr, MenuBehavior::OTHER_MENU);
}

void GuiManager::ShowRateMe() {
    if (!debugMode) {
        int games = GameSettings::totalGames();
        // The window needs at least 3 sessions and a game total of 10, 20, 30 and so on. With 9 or
        // 15 games the main menu loads instead; with 20 the memory check comes next.
        if (GameSettings::Number_of_sessions() < 3 || games < 10 || games % 10 != 0) {
            LoadMainMenu();
            return;
        }
    }
    // This check applies in debug mode too.
    if (DeviceMemoryMB() <= LowMemoryMB) {
        LoadMainMenu();
        return;
    }
    FastPause();
    HideAll_AndShow(rateMe.get(), HudBehavior::HIDE_HUD, nullptr, MenuBehavior::OTHER_MENU);
    SWRVE_EventsManager::UiEvent("RateSystem");
}

void GuiManager::Update() {
    // Escape (the phone's back key) pauses a run and resumes it from the pause menu.
    if (kv::Input::GetKeyDown(kv::KeyCode::Escape)) {
        // Only play and the pause menu react. With another window up, such as save-me, Escape does
        // nothing here, so it cannot be used to skip that window.
        if (!currentPanel)
            TimeManager::Pause::Switch();
        else if (currentPanel == pauseMenu)
            TimeManager::Pause::TurnOff();
    }
    UpdatePad();
    speedShake = InLevelRunState::SpeedShake();
    // A new kick counts only if it is stronger than what is left of the last one, so hits do not
    // add up.
    if (float kick = InLevelRunState::TakeDamageShake(); kick > 0) damageShake = std::max(damageShake, kick);
    // Fades by a share of 2 * deltaTime each frame: at 0.02 s a shake of 10 drops to 9.6. The
    // clamp keeps a frame longer than half a second from carrying it below 0.
    damageShake = damageShake + (0 - damageShake) * std::clamp(2 * kv::Time::deltaTime(), 0.f, 1.f);
    if (kv::SceneObject* h = hud.get()) {
        kv::Vec3 p = h->transform().localPosition();
        float r = kv::Random::value();
        // With r from 0 to 1, a sum of 10 moves the HUD between -5 and 5. x is set and not added
        // to, so the HUD swings around 0 and does not drift.
        p.x = (r - 0.5f) * (planeShake + damageShake + speedShake);
        h->transform().setLocalPosition(p);
    }
}

void GuiManager::UpdatePad() {
    using kv::Input;
    using kv::KeyCode;
    // Start is the pad's Escape; a controller pulled out in a run pauses it.
    if (Input::GetKeyDown(KeyCode::PadStart)) {
        if (!currentPanel)
            TimeManager::Pause::Switch();
        else if (currentPanel == pauseMenu)
            TimeManager::Pause::TurnOff();
    }
    // Acted on only with no window up, so losing the controller does not resume a run that is
    // already paused.
    if (Input::GetKeyDown(KeyCode::PadLost) && !currentPanel) TimeManager::Pause::Switch();
    // Read only now, because the key handling above may have opened or closed the pause menu.
    kv::SceneObject* w = currentPanel.get();
    // The focus code runs each frame, with null when no window is up. Its true result closes the
    // pause menu only; other windows stay open.
    if (PadMenuFocus::Update(w) && currentPanel == pauseMenu) TimeManager::Pause::TurnOff();
}
