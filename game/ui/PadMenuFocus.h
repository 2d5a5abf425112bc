// Drives the window on screen with a game controller: the d-pad (or the left stick) moves a
// highlight over the window's buttons, top to bottom and left to right, A presses the highlighted
// one as a tap would, and B goes back: the window's back button when it shows one.
#pragma once

namespace kv {
class SceneObject;
}

class MenuButton;

class PadMenuFocus {
  public:
    // Call once a frame with the window shown (null while playing). Returns true when B was
    // pressed and the window had no back button to take it (the caller decides what back means).
    static bool Update(kv::SceneObject* window);
    // The highlighted button, null when none.
    static MenuButton* focused();
    static void Reset();
};
