// The base of every object the touch dispatcher can reach: a collider on the touch layer plus a
// component derived from this. A locked touchable receives no calls (the dispatcher reports the
// touch as a locked click instead).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Touchable : public kv::Component {
  public:
    bool Locked = false;

    virtual void OnTouch() = 0;
    virtual void OnTouchEnd() {}
    virtual void OnTouch(const kv::Vec3& position) {
        (void)position;
        OnTouch();
    }
    virtual void OnHold() {}
    virtual void OnHold(const kv::Vec3& position) {
        (void)position;
        OnHold();
    }
};
