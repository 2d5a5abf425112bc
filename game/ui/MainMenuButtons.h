// The generic buttons of the main menu.
// - ShowOtherMenu: shows `OtherMenu` and hides `Parent` (sub-panels within a station).
// - ApplicationExit: quits.
// - Play: runs the current level. With `endless` set it plays the endless choice, with `mission`
//   set that panel's mission. A locked endless level is refused: the menu goes to the level
//   station instead. The level run offers the advertisement (Play adds none of its own).
// - GameModeButton: shows its first icon.
// - MenuCameraListener: its object is shown exactly while its station is the current one.
// - ButtonCameraChanger: sends the menu to its station.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/camera/MenuCamera.h"
#include "game/player/MenuButton.h"

class MissionPanel;

class ShowOtherMenu : public MenuButton {
    KV_COMPONENT(ShowOtherMenu)
  public:
    kv::Handle<kv::SceneObject> OtherMenu, Parent;
    void OnTouch() override;
    using Touchable::OnTouch;
};

class ApplicationExit : public MenuButton {
    KV_COMPONENT(ApplicationExit)
  public:
    void OnTouch() override;
    using Touchable::OnTouch;
};

class Play : public MenuButton {
    KV_COMPONENT(Play)
  public:
    bool endless = false;
    kv::Handle<MissionPanel> mission;
    // Whether the current level may be played now (an endless level must be open).
    static bool CurrentLevelPlayable();
    void OnTouch() override;
    using Touchable::OnTouch;
};

class GameModeButton : public MenuButton {
    KV_COMPONENT(GameModeButton)
  public:
    std::vector<kv::Handle<kv::SceneObject>> icons;
    void Start() override;
    void OnTouch() override;
    using Touchable::OnTouch;

  private:
    void ShowFirst();
};

class MenuCameraListener : public kv::Component {
    KV_COMPONENT(MenuCameraListener)
  public:
    int id = 0;
    bool enable = true;
    void Awake() override;
    void OnDestroy() override;
    void OnShow(int eventId);

  private:
    int showSub_ = 0, hideSub_ = 0;
};

class ButtonCameraChanger : public MenuButton {
    KV_COMPONENT(ButtonCameraChanger)
  public:
    kv::Handle<MenuCamera> camera;
    int station = -1;  // used when no camera is set
    void OnTouch() override;
    using Touchable::OnTouch;
    int Target() const { return camera ? camera->id : station; }
};
