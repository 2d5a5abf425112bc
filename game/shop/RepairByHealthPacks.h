// The save-me window's repair: pays one health pack for a continue after a wreck and returns to
// play. The shop subsystem completes the in-run consumables around it.
#pragma once

#include "game/player/MenuButton.h"

class RepairByHealthPacks : public MenuButton {
    KV_COMPONENT(RepairByHealthPacks)
  public:
    void OnTouch() override;
};
