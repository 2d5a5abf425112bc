// Keyboard control of the menu's screens: the arrow keys move a highlight between the buttons
// that are shown, Enter (or Space) presses the highlighted one, and Escape goes back (the shown
// back button when there is one, else one screen back). The highlight appears at the first arrow
// key, on the top-most button, and follows the shown screen.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

class MenuButton;

class MenuKeyNavigation : public kv::Component {
    KV_COMPONENT(MenuKeyNavigation)
  public:
    kv::Handle<kv::Camera> view;  // the interface camera
    kv::Handle<MenuButton> focused;
    // A screen shown over the menu (the shop's, or its confirm sheet): while it shows buttons,
    // only they take the keys. Its owner sets and clears it.
    kv::Handle<kv::SceneObject> overlay;

    void Update() override;
    // The buttons a player can press now, top to bottom, left to right.
    std::vector<MenuButton*> Pressable() const;
    // The best button from `from` in a screen direction (null when none lies that way).
    MenuButton* Neighbour(MenuButton* from, kv::Vec2 direction) const;
    kv::Vec2 ScreenOf(const MenuButton* b) const;

  private:
    void Focus(MenuButton* b);
};
