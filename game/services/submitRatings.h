// The rate window's button. So far it records that the game was rated (or, as the hide button,
// only leaves) and goes back to the main menu; the ratings subsystem completes the store listing
// and the star choice.
#pragma once

#include "game/player/MenuButton.h"

class submitRatings : public MenuButton {
    KV_COMPONENT(submitRatings)
  public:
    bool isHideBtn = false;
    int starsGiven = 5;
    void OnTouch() override;
};
