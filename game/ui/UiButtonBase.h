// The base the in-level interface's buttons build on: a touchable with the menu highlight.
#pragma once

#include "engine/core/Component.h"

class UiButtonBase : public kv::Component {
  public:
    bool Locked = false;
    virtual void OnTouch() = 0;
};
