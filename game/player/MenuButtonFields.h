// Registers a button component under `name` with the fields every touchable menu button carries
// (Locked, mark, activeMesh); the caller chains the button's own fields onto the result.
#pragma once

#include "engine/core/Registry.h"

template <class B>
kv::FieldTable<B> RegisterMenuButton(const char* name) {
    return kv::ComponentRegistry::Register<B>(name)
        .Field("Locked", static_cast<bool B::*>(&B::Locked))
        .Field("mark", static_cast<bool B::*>(&B::mark))
        .Field("activeMesh", static_cast<kv::Handle<kv::SceneObject> B::*>(&B::activeMesh));
}
