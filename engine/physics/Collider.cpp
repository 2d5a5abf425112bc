/*
 * Ties a collider component to the physics world: enabling makes its Native on first use and
 * registers it, disabling unregisters it but keeps the Native for the next enable, and the
 * destructor unregisters before it deletes.
 */
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace kv {

Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}

Collider::~Collider() {
    if (native_) {
        if (native_->registered && native_->world) native_->world->RemoveCollider(native_);
        delete native_;
        native_ = nullptr;
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    // A homed collider answers with the body the world chose at the last sync; otherwise the
    // parents are searched.
    if (native_ && native_->homed) return native_->body ? native_->body->owner : nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>(); r && r->isActiveAndEnabled()) return r;
    return nullptr;
}

void Collider::Awake() {}

void Collider::OnEnable() {
    World* w = WorldOf(*this);
    if (!w) return;
    if (!native_) native_ = new Native(this);
    w->AddCollider(native_);
}

void Collider::OnDisable() {
    if (native_ && native_->registered && native_->world) native_->world->RemoveCollider(native_);
}

void Collider::OnDestroy() {
    OnDisable();
}

void Collider::ShapeChanged() {
    if (native_ && native_->registered && native_->world) native_->world->Refresh(native_);
}

}  // namespace kv
