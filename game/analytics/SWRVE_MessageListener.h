// In-app messages and their custom buttons. While a message shows, the run stands still and
// touches are ignored; dismissing it puts back the time scale and touch state it found (a run
// that a pause or save-me window had frozen stays frozen).
#pragma once

#include <string>

class SWRVE_MessageListener {
  public:
    static bool Inicialized;
    static void OnShow(const std::string& format);
    static void OnShowing(const std::string& format);
    static void OnDismiss(const std::string& format);
    static bool Showing();
    static void Reset();
};

class SWRVE_ButtonListener {
  public:
    // "button.go_to_second_window" / "button.go_to_first_window" report "test.second_window" /
    // "test.first_window"; other actions do nothing.
    static void OnAction(const std::string& customAction);
};
