// A screen anchor with two placements: one for a wide screen and one for a tall one (a phone held
// upright), chosen every frame from the screen's shape; it can also hide its object's drawing on
// tall screens.
#pragma once

#include "game/ui/ScreenAnchor.h"

class OrientedAnchor : public ScreenAnchor {
    KV_COMPONENT(OrientedAnchor)
  public:
    kv::Vec2 landscapeAnchor{0, 0}, landscapeOffset{0, 0};
    kv::Vec2 portraitAnchor{0, 0}, portraitOffset{0, 0};
    bool hideInPortrait = false;
    static bool Portrait();
    void Choose();
    void OnEnable() override;
    void LateUpdate() override;
};
