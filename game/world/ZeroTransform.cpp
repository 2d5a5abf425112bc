/*
 * Applies the placement once, in Awake; the zeroing branch returns early, leaving scale untouched
 * and the stored placement unused.
 */
#include "game/world/ZeroTransform.h"

#include "engine/core/SceneObject.h"

void ZeroTransform::Awake() {
    kv::Transform& t = transform();
    if (transformZero) {
        t.setLocalPosition(kv::Vec3(0));
        if (!leaveRotationWhenZeroTransform) t.setLocalRotation(kv::Quat(1, 0, 0, 0));
        return;
    }
    t.setLocalPosition(localPosition);
    t.setLocalRotation(localRotation);
    if (scale) t.setLocalScale(localScale);
}
