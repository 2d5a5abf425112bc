// Keeps an interface element at its place on screen whatever the window's shape: the element
// sits at `anchor` (-1..1 of the interface camera's half view, so (-1, 1) is the top-left corner)
// moved by `offset` toward the inside, and the whole interface scales down on narrow screens
// (phone portrait) so that nothing leaves the view. Applied every frame, so resizing the window
// keeps the layout.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

class ScreenAnchor : public kv::Component {
    KV_COMPONENT(ScreenAnchor)
  public:
    kv::Vec2 anchor{0, 0};
    kv::Vec2 offset{0, 0};  // interface units at full scale
    float fitWidth = 0;     // the width the element needs; it shrinks to fit a narrower view
    float baseScale = 1;
    kv::Handle<kv::Camera> view;  // the interface camera
    // Where the element goes instead on a screen taller than wide, when it has a place of its
    // own there (a phone held upright has room below the car and none across the top).
    bool portraitPlacement = false;
    kv::Vec2 portraitAnchor{0, 0};
    kv::Vec2 portraitOffset{0, 0};
    void SetPortrait(kv::Vec2 a, kv::Vec2 o) {
        portraitPlacement = true;
        portraitAnchor = a;
        portraitOffset = o;
    }

    // The interface's scale for a view of this half width (full on a 16:9 landscape screen).
    static float UiScale(float halfWidth);
    static constexpr float FullScaleHalfWidth = 7.5f;
    static constexpr float MinScale = 0.55f;

    void Apply();
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};
