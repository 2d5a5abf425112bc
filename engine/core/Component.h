// The base of every game class: a component on a scene object, with the runtime's callbacks.
//
// Lifecycle, as the runtime guarantees it:
//  - Awake once, when the object is first active (for a loaded scene or a copied template: after
//    the whole tree is built and its fields set). OnEnable right after, and each time the
//    component becomes active and enabled again; OnDisable when it stops being so.
//  - Start once, before the component's first FixedUpdate/Update, at the start of the next frame.
//    All Awakes of a scene run before any Start, and all Starts before any Update.
//  - FixedUpdate each physics step, Update each frame, LateUpdate after all Updates.
//  - OnDestroy at the end of the frame in which Destroy was asked (only if Awake ran).
//  - Contact and trigger callbacks after each physics step, never during it.
// Disabling a component does not stop its routines; deactivating or destroying its object does.
//
// A component class that templates are copied with declares KV_COMPONENT(ClassName) in its body;
// its copy constructor must copy settings only, never runtime-owned native state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace kv {

class SceneObject;
class Transform;
class Engine;
struct Collision;  // defined by the physics layer
class Collider;

#define KV_COMPONENT(ClassName)                  \
  public:                                        \
    ::kv::Component* CloneNew() const override { \
        return new ClassName(*this);             \
    }                                            \
    const char* typeName() const override {      \
        return #ClassName;                       \
    }                                            \
                                                 \
  private:

class Component : public Object {
  public:
    Component() = default;
    // A copy keeps the settings and none of the runtime state.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }

    virtual Component* CloneNew() const { return nullptr; }
    virtual const char* typeName() const { return "Component"; }

    // Callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base class's per-frame callbacks mark the component when they first run, and the frame
    // loop calls them no more: a class that does not override one costs the loop nothing. So an
    // override must not call these base versions (it would be called no more either).
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Routines owned by this component.
    RoutineId StartCoroutine(Routine r);
    RoutineId StartCoroutine(std::string_view name, Routine r);
    void StopCoroutine(std::string_view name);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    bool IsRunning(RoutineId id) const;
    bool IsRunning(std::string_view name) const;

    // Methods scheduled by name after a delay in scaled seconds.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

  private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool queuedForStart_ = false;
    bool destroyRequested_ = false;
    bool noFixedUpdate_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    uint32_t listIndex_ = UINT32_MAX;  // its place in the engine's component list, when it has one
};

}  // namespace kv
