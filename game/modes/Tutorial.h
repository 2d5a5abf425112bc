// The tutorial overlay of the first runs. Only showing and hiding its objects exists so far; the
// scene-flow subsystem completes the start of the tutorial (InitTutorial).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class Tutorial : public kv::Component {
    KV_COMPONENT(Tutorial)
  public:
    std::vector<kv::Handle<kv::SceneObject>> tutorialObjects;
    // Activates or deactivates every tutorial object.
    void ShowHide(bool show);
    // Starts the tutorial when a level starts.
    void InitTutorial();
};
