// A scene object: name, tag, layer, active flag, a transform and its components.
//
// Objects are created and owned by the Engine (Engine::CreateObject, Instantiate, scene loading)
// and destroyed through Engine::Destroy, which takes effect at the end of the frame. Reach other
// objects through Handle<SceneObject> (or a raw pointer you do not keep past the frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/alloc/PoolAllocator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kv {

class Engine;
class Scene;

namespace detail {
// A component as a T, or null: dynamic_cast, but quicker to say no. dynamic_cast answers "no" by
// walking the component's class chain and comparing type names, and lookups (GetComponent in a
// loop, FindObjectsOfType) mostly ask about components that are not what they look for. That
// answer never changes for a pair of classes, so each thread keeps a small table per sought
// class of the component classes known not to be one (a slot lost to another class only costs
// the cast again).
template <class T>
struct NotA {
    static constexpr unsigned kSlots = 32;
    static inline thread_local const std::type_info* slot[kSlots] = {};
    static unsigned SlotOf(const std::type_info* t) {
        return unsigned((uint64_t(uintptr_t(t)) * 0x9E3779B97F4A7C15ull) >> 59);  // top 5 bits
    }
};
template <class T>
T* ComponentAs(Component* c) {
    const std::type_info* dyn = &typeid(*c);
    if constexpr (std::is_base_of_v<Component, T>)
        if (dyn == &typeid(T)) return static_cast<T*>(c);
    const std::type_info*& known = NotA<T>::slot[NotA<T>::SlotOf(dyn)];
    if (known == dyn) return nullptr;
    T* t = dynamic_cast<T*>(c);
    if (!t) known = dyn;
    return t;
}
}  // namespace detail

class SceneObject : public Object {
  public:
    SceneObject(Engine* engine, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs the enable or disable callbacks of the affected subtree at once.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool isTemplate() const { return isTemplate_; }
    // True once Destroy was requested for this object or an ancestor.
    bool isDestroying() const;
    // True once Destroy was requested for this object itself.
    bool destroyRequested() const { return destroyRequested_; }

    // Adds a component; if the object is active (and not being built), its creation and
    // enable callbacks run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);

    // First component of the class on this object (enabled or not), or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->destroyRequested_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    }
    // Depth-first over this object and its descendants; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents<T>(out);
        for (Transform* c : transform_.children())
            c->gameObject().template GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    const PoolVector<std::unique_ptr<Component>>& components() const { return components_; }
    // Room for this many components (a copy takes its original's count at once).
    void reserveComponents(size_t n) { components_.reserve(n); }

    // Internal to the runtime.
    void OnHierarchyActiveMaybeChanged(bool wasActive);

  private:
    friend class Engine;
    friend class Component;
    void PropagateActive(bool nowActive, bool isRoot);

    Engine* engine_;
    Scene* scene_ = nullptr;
    Transform transform_;
    PoolVector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool isTemplate_ = false;
    bool destroyRequested_ = false;
    bool building_ = false;  // set while a loader or a copy fills the tree
};

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject().GetComponentInParent<T>();
}

}  // namespace kv
