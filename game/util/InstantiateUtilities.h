// Copies of scene objects that keep only what is drawn.
#pragma once

#include "engine/core/SceneObject.h"

namespace Stuff {
namespace InstantiateUtilities {
// A new object "<name>copy" beside `obj` (same parent and local pose) drawing obj's mesh with
// obj's material, both shared; no scripts or colliders are copied. Null for a null object.
kv::SceneObject* CopyObjectAsMeshRenderer(kv::SceneObject* obj);
// The copy made ahead and kept switched off in `ready` (forgotten here), put at `at` and switched
// on; or, when there is none or it is on its way out, a new copy of `original` there.
kv::SceneObject* PlaceReadyCopyOrInstantiate(kv::Engine& engine, kv::Handle<kv::SceneObject>& ready,
                                             const kv::SceneObject* original, const kv::Vec3& at);
}  // namespace InstantiateUtilities
}  // namespace Stuff
