/*
 * Forwards a component's calls to its owning object and that object's engine, and keeps its
 * enabled flag. Identity and transform queries read the owner directly, while routines and delayed
 * calls are handed to the engine with this component as their key. Those forwards dereference the
 * owner unchecked, so they need an attached component.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace kv {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}
const std::string& Component::name() const {
    return owner_->name;
}
const std::string& Component::tag() const {
    return owner_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return owner_->tag == t;
}

// Without an owner this gives false, and a requested destroy makes it false at once, before the
// object is gone.
bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyRequested_;
}

void Component::set_enabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // In these states only the flag is stored; no engine call follows.
    if (!owner_ || owner_->building_ || owner_->isTemplate() || !awoken_) return;
    if (e) {
        if (owner_->activeInHierarchy()) owner_->engine().ActivateComponent(this);
    } else {
        owner_->engine().DeactivateComponent(this);
    }
}

RoutineId Component::StartCoroutine(Routine r) {
    return engine().StartRoutine(this, {}, std::move(r));
}
RoutineId Component::StartCoroutine(std::string_view name, Routine r) {
    return engine().StartRoutine(this, name, std::move(r));
}
void Component::StopCoroutine(std::string_view name) {
    engine().StopRoutine(this, name);
}
void Component::StopCoroutine(RoutineId id) {
    // Only the id is passed, so nothing here checks that the routine belongs to this component.
    engine().StopRoutine(id);
}
void Component::StopAllCoroutines() {
    engine().StopRoutinesOf(this);
}
bool Component::IsRunning(RoutineId id) const {
    return engine().RoutineRunning(id);
}
bool Component::IsRunning(std::string_view name) const {
    return engine().RoutineRunning(this, name);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    // The -1 fills the slot where InvokeRepeating passes its rate.
    engine().AddInvoke(this, name, delay, -1.f, std::move(fn));
}
void Component::InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
    engine().AddInvoke(this, name, delay, rate, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) {
    engine().CancelInvoke(this, name, false);
}
void Component::CancelInvoke() {
    // The true flag, not the empty name, asks for all of this component's invokes.
    engine().CancelInvoke(this, {}, true);
}
bool Component::IsInvoking(std::string_view name) const {
    return engine().Invoking(this, name);
}

}  // namespace kv
