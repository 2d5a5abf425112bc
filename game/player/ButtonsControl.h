// An on-screen in-level button of the button scheme: lane left, lane right, nitro (a second
// touch during a turbo ends it), repair with a health pack, and a debug wreck button. The lane
// buttons swap while `inverseControl` is set (the helicopter phase and career levels).
// In the swipe scheme the buttons hide themselves.
#pragma once

#include "game/player/MenuButton.h"

enum class ButtonControlType { LEFT = 0, RIGHT = 1, BOOST = 2, HP = 3, KILL_ON_DEBUG = 4 };

class ButtonsControl : public MenuButton {
    KV_COMPONENT(ButtonsControl)
  public:
    static constexpr int FixMeUpAchievementId = 8;

    ButtonControlType _controlButtonType = ButtonControlType::LEFT;
    static bool inverseControl;

    void Start() override;
    void OnTouch() override;
    using Touchable::OnTouch;
};
