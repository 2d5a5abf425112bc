// Copies of scene objects that keep only what is drawn.
#pragma once

#include "engine/core/SceneObject.h"

namespace Stuff {
namespace InstantiateUtilities {
// A new object "<name>copy" beside `obj` (same parent and local pose) drawing obj's mesh with
// obj's material, both shared; no scripts or colliders are copied. Null for a null object.
kv::SceneObject* CopyObjectAsMeshRenderer(kv::SceneObject* obj);
}  // namespace InstantiateUtilities
}  // namespace Stuff
