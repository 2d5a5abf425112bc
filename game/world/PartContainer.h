// One pool of road segments made from one template. The template (or, when it is a template
// root that is never updated, its first scene copy) is the pool's first free segment; the pool
// grows by copying a laid segment whenever all its segments are in use, and never shrinks.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class PartContainer {
  public:
    explicit PartContainer(kv::SceneObject* prefab);

    std::vector<kv::Handle<kv::SceneObject>> partsDischarged;  // free, inactive
    std::vector<kv::Handle<kv::SceneObject>> partsInUse;       // laid, in the order taken
    int id = -1;
    // Segments this pool copied because all of its own were laid: the pool growing to the most
    // the road has used at once (a frame that grows it is not a steady one).
    int copiesMade = 0;

    void AddToContainer(kv::SceneObject* part);
    bool free() const { return !partsDischarged.empty(); }
    void Discharge(kv::SceneObject* part);
    // A segment placed at `position`, detached from any parent, (in)active as asked.
    kv::SceneObject* GetFree(const kv::Vec3& position, bool active);
};
