// The level registry. So far only the main menu's scene name and the main-menu test exist; the
// levels subsystem completes the class.
#pragma once

class LevelsManager {
  public:
    static constexpr const char* MainMenuName = "main_menu";
    // True when the loaded scene is the main menu.
    static bool IsInMainMenu();
};
