// Slides a prop from where it stood before its first frame toward `target` at `speed` units per
// second and jumps back to start over; `timeOffset` staggers several props. The start and the
// target are taken in the parent's space, so a prop on a road segment moves with its segment
// when the segment is laid again further on. A target on the start or a speed of 0 or less
// leaves the prop at its start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

class TranslateThis : public kv::Component {
    KV_COMPONENT(TranslateThis)
  public:
    kv::Handle<kv::SceneObject> target;
    float speed = 5;
    float timeOffset = 0;
    kv::Vec3 _originalPosition{0, 0, 0};  // in the parent's space (world space without a parent)

    void Start() override;
    void Update() override;
    // Where the prop stands at clock time t, in the parent's space.
    kv::Vec3 PositionAt(double t) const;
};
