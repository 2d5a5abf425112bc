/*
 * Touch handlers of the menu's buttons, plus the listener that shows or hides an object as
 * stations change. Buttons do no navigation themselves: they hand a station id to the menu
 * controller, whose camera change in turn decides what the listeners show. Play first applies its
 * own choice of mission or mode, then tests whether the resulting level is playable, and only then
 * runs it.
 */
#include "game/ui/MainMenuButtons.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/camera/MainMenuCameraManager.h"
#include "game/modes/LevelChooser.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/MissionPanel.h"
#include "game/ui/MainMenuControler.h"
#include "game/ui/MenuStations.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

void ShowOtherMenu::OnTouch() {
    if (kv::SceneObject* o = OtherMenu.get()) o->SetActive(true);
    if (kv::SceneObject* p = Parent.get()) p->SetActive(false);
}

void ApplicationExit::OnTouch() {
    SWRVE_EventsManager::UiEvent("exit_from_application");
    kv::Application::Quit();
}

// Only endless levels are tested for being unlocked; other types pass. A missing level gives
// false, which is why OnTouch can use the current level after this check.
bool Play::CurrentLevelPlayable() {
    Level* l = LevelsManager::currentLevel();
    return l && (l->type != Level::LevelType::endless || LevelChooser::IsUnlocked(l->id));
}

void Play::OnTouch() {
    if (MissionPanel* m = mission.get()) m->Choose();
    if (endless) LevelsManager::CurrentMode() = LevelMode::Endless();
    if (!CurrentLevelPlayable()) {
        kv::Log::Info("Play", "the chosen level is locked; showing the level choice");
        // When the level station is already showing, changing to it again would push it onto the
        // history, and Back would seem to do nothing.
        if (MainMenuControler* c = MainMenuControler::instance())
            if (c->currentMenuIndex != MenuStations::Levels) c->ChangeMenuCamera(MenuStations::Levels, false);
        return;
    }
    // One run per touch: the scene changes at the end of the frame. Should the load fail, the
    // button takes touches again a moment later.
    Locked = true;
    Invoke("Unlock", 1, [this] { Locked = false; });
    LevelsManager::currentLevel()->Run();
    SWRVE_EventsManager::UiEvent("main_menu.play.clicked");
}

void GameModeButton::ShowFirst() {
    for (size_t i = 0; i < icons.size(); ++i)
        if (kv::SceneObject* o = icons[i].get()) o->SetActive(i == 0);
}
void GameModeButton::Start() {
    MenuButton::Start();
    ShowFirst();
}
void GameModeButton::OnTouch() {
    ShowFirst();
}

// The id must be known before OnShow(0), which sets the initial visibility at once instead of
// waiting for the first event.
void MenuCameraListener::Awake() {
    if (MenuCamera* c = GetComponentInParent<MenuCamera>()) id = c->id;
    showSub_ = _Menu_LeveL_EventDispatcher::AddShowHandler([this](int e) { OnShow(e); });
    hideSub_ = _Menu_LeveL_EventDispatcher::AddHideHandler([](int) {});
    OnShow(0);
}

// Subscriptions last until destruction, not until hiding, so a hidden object still hears the event
// that shows it again.
void MenuCameraListener::OnDestroy() {
    _Menu_LeveL_EventDispatcher::RemoveShowHandler(showSub_);
    _Menu_LeveL_EventDispatcher::RemoveHideHandler(hideSub_);
}

void MenuCameraListener::OnShow(int eventId) {
    if (eventId != 0) return;
    MainMenuCameraManager* m = MainMenuCameraManager::instance();
    bool show = m && m->current_MenuCamera_id == id && enable;
    gameObject().SetActive(show);
}

void ButtonCameraChanger::OnTouch() {
    // A set camera takes precedence over the station number.
    int target = Target();
    if (MainMenuControler* c = MainMenuControler::instance()) c->ChangeMenuCamera(target, false);
    // The achievements station refreshes its progress from the achievements themselves when it
    // is shown.
    std::string name = MenuStations::EventName(target);
    if (!name.empty()) SWRVE_EventsManager::UiEvent("main_menu." + name + ".clicked");
}
