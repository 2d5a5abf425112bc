// A two-state switch: a quad whose texture shows its lower half when on and its upper half when
// off; a touch raises `OnTouched` (the setting that owns the switch flips and shows itself).
#pragma once

#include <functional>
#include <map>

#include "game/player/MenuButton.h"

class ButtonSwitcher : public MenuButton {
    KV_COMPONENT(ButtonSwitcher)
  public:
    bool status = false;  // what it shows now
    int AddTouched(std::function<void()> fn);
    void RemoveTouched(int token);
    void Change(bool status);
    void OnTouch() override;
    using Touchable::OnTouch;

  private:
    std::map<int, std::function<void()>> touched_;
    int next_ = 1;
};
