// Lookups up and across the scene hierarchy, and the per-class field tables that let a manager
// gather its panels without listing them by hand.
#pragma once

#include <vector>

#include "engine/core/SceneObject.h"

namespace Stuff {
namespace HierarchyUtilities {

template <class T>
T* Get_From_Parents_Or_Self(kv::SceneObject* obj) {
    for (kv::Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Get_From_Parents(kv::SceneObject* obj) {
    if (!obj || !obj->transform().parent()) return nullptr;
    return Get_From_Parents_Or_Self<T>(&obj->transform().parent()->gameObject());
}

template <class T>
T* Get_From_Brotherhood(kv::SceneObject* obj) {
    if (!obj || !obj->transform().parent()) return nullptr;
    for (kv::Transform* c : obj->transform().parent()->children())
        if (T* t = c->gameObject().GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GetListOfComponentsInChildren(kv::SceneObject* obj) {
    std::vector<T*> out;
    if (!obj) return out;
    for (kv::Transform* c : obj->transform().children())
        if (T* t = c->gameObject().GetComponent<T>()) out.push_back(t);
    return out;
}
template <class T>
std::vector<T*> GetListOfComponentsInChildren(kv::Component* c) {
    return c ? GetListOfComponentsInChildren<T>(&c->gameObject()) : std::vector<T*>{};
}

}  // namespace HierarchyUtilities

namespace ReflectionUtilities {
// S lists its own public fields of type T, in declaration order, in a static
// `CollectableFields()` returning std::vector<T S::*>; inherited fields are not listed there.
template <class T, class S>
std::vector<T> CollectAllFields(const S* owner) {
    std::vector<T> out;
    if (!owner) return out;
    for (auto member : S::CollectableFields()) out.push_back(owner->*member);
    return out;
}
}  // namespace ReflectionUtilities
}  // namespace Stuff
