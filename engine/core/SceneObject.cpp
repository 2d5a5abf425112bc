/*
 * Works out whether a scene object is effectively active and carries changes of that state to its
 * components. Activity is recomputed from the parent chain on each query rather than cached.
 * SetActive compares the state before and after flipping the flag, and only a real change walks
 * the subtree through the engine.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"

namespace kv {

SceneObject::SceneObject(Engine* engine, std::string n)
    : name(std::move(n)), engine_(engine), transform_(this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const SceneObject& o = t->gameObject();
        // One inactive or template ancestor is enough to make the whole branch inactive.
        if (!o.activeSelf_ || o.isTemplate_) return false;
    }
    return true;
}

bool SceneObject::isDestroying() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().destroyRequested_) return true;
    return false;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    engine_->ComponentAttached(raw);
    if (!building_ && !isTemplate_ && activeInHierarchy()) engine_->ActivateComponent(raw);
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Sampled before the flag changes; under an inactive parent both samples are false, so no
    // callbacks run.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    OnHierarchyActiveMaybeChanged(was);
}

void SceneObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive || building_ || isTemplate_) return;
    PropagateActive(now, true);
}

void SceneObject::PropagateActive(bool nowActive, bool isRoot) {
    if (!isRoot && !activeSelf_) return;  // this subtree was inactive before and stays so
    if (nowActive) {
        // A callback may deactivate us again: stop as soon as that happens.
        for (size_t i = 0; i < components_.size(); ++i) {
            if (!activeInHierarchy()) return;
            Component* c = components_[i].get();
            if (!c->destroyRequested_) engine_->ActivateComponent(c);
        }
    } else {
        // Indexing with a fresh size each pass tolerates callbacks that append components and
        // reallocate the list.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            engine_->DeactivateComponent(c);
            engine_->StopRoutinesOf(c);
        }
    }
    // Children come after their parent's components; the early return above skips them too.
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().PropagateActive(nowActive, false);
}

}  // namespace kv
