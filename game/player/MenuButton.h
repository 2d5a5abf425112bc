// The base of most buttons of the menus and of the in-level interface: a touchable with an
// optional highlight object. Before its first frame it hides the highlight and runs Init(), the
// hook derived buttons fill.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/player/Touchable.h"

class MenuButton : public Touchable {
  public:
    bool mark = true;
    bool Marked = false;
    kv::Handle<kv::SceneObject> activeMesh;

    void Start() override;
    virtual void Init() {}
    void Mark();
    void Unmark();
};
