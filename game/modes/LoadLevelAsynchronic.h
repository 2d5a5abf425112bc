// The loading scene's component: loads the current level's scene in the background with its
// activation held back, shows the progress, and lets the level become active once the load is
// ready (progress 0.9). The loading scene ends when the level replaces it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

class LoadLevelAsynchronic : public kv::Component {
    KV_COMPONENT(LoadLevelAsynchronic)
  public:
    LoadLevelAsynchronic() = default;
    LoadLevelAsynchronic(const LoadLevelAsynchronic& o)
        : kv::Component(o), bar(o.bar), barLength(o.barLength) {}

    // Optional: a bar object whose x scale grows from 0 to barLength with the progress.
    kv::Handle<kv::SceneObject> bar;
    float barLength = 1;
    // Optional: a text object that names the level being loaded.
    kv::Handle<kv::SceneObject> label;

    std::shared_ptr<kv::AsyncOperation> loadOp;
    // Progress of the pending load, for the loading screen's bar.
    static float& progress();

    void Start() override;
    void Update() override;

  private:
    kv::Routine StartSync();
};
