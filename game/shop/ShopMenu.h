// The main menu's shop and abilities stations, built in code under this object: the shop lists
// every real-money product and the cash packs, the abilities store the four ability panels.
//
// In the main menu the screens follow the menu's stations: arriving at `shopStation` (the SHOP
// button of the home card, or "S") opens the shop, arriving at `abilitiesStation` (ABILITIES, or
// "A") the abilities store, and leaving the station closes it. The screens' own BACK goes one
// station back, and their SHOP / ABILITIES buttons switch between the two. With `view` set (the
// menu's interface camera) the screens stand in front of that camera, below the cash bar,
// shrunk to fit a narrow screen. Backspace closes them (in the menu, back to the station before
// the shop's). Without a menu (a scene of its own) the keys and buttons open and close the
// screens directly, and Escape closes them; the menu's level start waits while a station is open.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/player/MenuButton.h"
#include "game/ui/MenuStations.h"
#include "game/util/SingletonBehaviour.h"

class ShopMenu : public kv::Component, public OwnInstance<ShopMenu> {
    KV_COMPONENT(ShopMenu)
  public:
    enum class Station { None, Shop, Abilities };
    static ShopMenu* instance() { return Get(); }

    kv::Handle<kv::SceneObject> shop, abilities;
    kv::Handle<kv::SceneObject> levelStart;  // the menu's level start, paused while a station is open
    kv::Handle<kv::Camera> view;             // the menu's interface camera, when in the main menu
    int shopStation = MenuStations::Stores, abilitiesStation = MenuStations::Abilities;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    // Shows one screen (or none) at once, whatever station the menu shows.
    void Open(Station s);
    // Goes to the screen as the player asks for it: through the menu's station when there is a
    // menu, else directly.
    void Go(Station s);
    // The screens' BACK: one station back in the menu, else closes the screen.
    void Leave();
    // Closes both screens: in the menu, back to the station before the shop's (Backspace).
    void Close();
    Station open() const { return open_; }

  private:
    void Build();
    void FollowStation();
    void Place();
    Station open_ = Station::None;
    int showToken_ = 0;
};

// The screens' own buttons: BACK, and the switch to the other screen.
class ShopMenuButton : public MenuButton {
    KV_COMPONENT(ShopMenuButton)
  public:
    enum class Action { Back, Shop, Abilities };
    Action action = Action::Back;
    void OnTouch() override;
};
