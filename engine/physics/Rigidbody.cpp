/*
 * Implements the rigid body component on top of a Bullet body. Settings live in the component's
 * fields, while motion lives in Bullet as long as the native is registered with a world; outside
 * one, reads and writes fall back to the transform and the pending velocities. OnEnable registers
 * the native and hands the pending velocities over, OnDisable only unregisters it, and the
 * destructor frees it. Forces first refresh the mass settings, and MovePosition and MoveRotation
 * leave a request for the next step.
 */
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace kv {
namespace {

// Gives the Bullet body only while it is registered. A disabled component may still own a native,
// so testing native_ alone is not enough.
btRigidBody* Live(const Rigidbody::Native* n) {
    return n && n->registered ? n->body.get() : nullptr;
}

// A body about to be pushed: its mass and settings as the fields say now.
btRigidBody* Current(Rigidbody::Native* n) {
    if (!Live(n)) return nullptr;
    // Without this, a push right after setMass would still be scaled by the previously applied
    // mass.
    n->world->Refresh(n);
    return Live(n);
}

// World inertia tensor (the inverse of Bullet's inverse).
btMatrix3x3 WorldInertia(const btRigidBody& rb) {
    const btVector3& inv = rb.getInvInertiaDiagLocal();
    // A zero inverse marks an axis that cannot turn. It stays zero here, so a torque scaled by it
    // is zero on that axis instead of infinite.
    btVector3 I(inv.x() != 0 ? 1 / inv.x() : 0, inv.y() != 0 ? 1 / inv.y() : 0,
                inv.z() != 0 ? 1 / inv.z() : 0);
    const btMatrix3x3& R = rb.getWorldTransform().getBasis();
    // Read from the right: the transpose turns a world vector into the body's axes, the diagonal
    // scales it there, and R turns it back.
    return R.scaled(I) * R.transpose();
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Rigidbody::Rigidbody() = default;

// Copies settings only. The native is left out because both components would otherwise delete it;
// the copy creates its own in OnEnable. Pending velocities are not carried over either.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      neverSleep(o.neverSleep),
      continuousDetection(o.continuousDetection),
      constraints(o.constraints),
      centerOfMassLocal(o.centerOfMassLocal),
      automaticCenterOfMass(o.automaticCenterOfMass) {}

Rigidbody::~Rigidbody() {
    if (native_) {
        // The world holds raw pointers to registered natives, so the body must leave it before
        // being deleted.
        if (native_->registered && native_->world) native_->world->RemoveBody(native_);
        delete native_;
        native_ = nullptr;
    }
}

void Rigidbody::Awake() {}

void Rigidbody::OnEnable() {
    World* w = WorldOf(*this);
    if (!w) return;  // no physics in this engine: the component keeps its settings only
    if (!native_) native_ = new Native(this);
    // Must come before the velocities are set: Live returns null until the native is registered.
    w->AddBody(native_);
    if (btRigidBody* rb = Live(native_)) {
        if (!isKinematic) {
            // The factor is 0 on frozen axes: a pending (3, 0, 2) with X frozen becomes (0, 0, 2).
            rb->setLinearVelocity(ToBt(pendingVelocity_) * rb->getLinearFactor());
            rb->setAngularVelocity(ToBt(pendingAngularVelocity_) * rb->getAngularFactor());
        }
    }
    // From here Bullet holds the velocity; left in place, the old values would be applied again on
    // the next enable.
    pendingVelocity_ = pendingAngularVelocity_ = Vec3(0);
}

void Rigidbody::OnDisable() {
    // The native stays allocated, so enabling again reuses it.
    if (native_ && native_->registered && native_->world) native_->world->RemoveBody(native_);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* rb = Live(native_)) return FromBt(rb->getLinearVelocity());
    return pendingVelocity_;
}

// Outside a world the value waits in pendingVelocity_ for OnEnable. A vector with NaN or infinity
// is ignored and the old velocity stays.
void Rigidbody::setVelocity(const Vec3& v) {
    if (!Finite(v)) return;
    btRigidBody* rb = Current(native_);
    if (!rb) {
        pendingVelocity_ = v;
        return;
    }
    if (native_->kinematic) return;  // a kinematic body moves only as it is moved
    rb->setLinearVelocity(ToBt(v) * rb->getLinearFactor());
    // Bullet does not integrate sleeping bodies, so without waking it the body would hold the new
    // velocity and stay where it is.
    rb->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* rb = Live(native_)) return FromBt(rb->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!Finite(w)) return;
    btRigidBody* rb = Live(native_);
    if (!rb) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (native_->kinematic) return;
    rb->setAngularVelocity(ToBt(w) * rb->getAngularFactor());
    rb->activate(true);
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    centerOfMassLocal = local;
    // A centre given by hand replaces the computed one. Bullet's body origin is the centre of
    // mass, so the mass properties are marked for an update.
    automaticCenterOfMass = false;
    if (native_ && native_->registered) native_->massDirty = true;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* rb = Live(native_)) return FromBt(rb->getWorldTransform().getOrigin());
    // Outside a world the centre comes from the field alone: an unrotated object at (0, 1, 0) with
    // centre (0, -0.5, 0) gives (0, 0.5, 0).
    return transform().position() + transform().rotation() * centerOfMassLocal;
}

Vec3 Rigidbody::position() const {
    // Bullet's origin is the centre of mass, so the object's position has to be worked back from
    // it.
    if (Live(native_)) return ObjectPositionOf(*native_);
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (Live(native_)) {
        Vec3 p;
        Quat q;
        ObjectPoseOf(*native_, p, q);
        return q;
    }
    return transform().rotation();
}

void Rigidbody::setPosition(const Vec3& p) {
    if (!Finite(p)) return;
    transform().setPosition(p);
    if (btRigidBody* rb = Live(native_)) {
        // Moves the Bullet body at once instead of waiting for a sync; rotation() supplies its
        // present orientation, which is kept.
        btTransform pose = BodyPoseFor(*native_, p, rotation());
        rb->setWorldTransform(pose);
        // Bullet keeps a second pose for interpolation, which would otherwise still be at the old
        // place.
        rb->setInterpolationWorldTransform(pose);
        rb->activate(true);
        // Refreshes the broadphase box, so that queries made before the next step find the body
        // where it now is.
        native_->world->dynamics.updateSingleAabb(rb);
    }
}

void Rigidbody::setRotation(const Quat& q) {
    transform().setRotation(q);
    if (btRigidBody* rb = Live(native_)) {
        // position() still reads the old Bullet pose here, so the object's own origin stays put
        // and the centre of mass swings around it.
        btTransform pose = BodyPoseFor(*native_, position(), glm::normalize(q));
        rb->setWorldTransform(pose);
        rb->setInterpolationWorldTransform(pose);
        rb->activate(true);
        native_->world->dynamics.updateSingleAabb(rb);
    }
}

// Settings setters: the step compares the fields with what Bullet has, so each only needs to set
// the field; bodies in a world pick the change up at once for reads that follow.
void Rigidbody::setMass(float m) {
    mass = m;
    if (native_ && native_->registered) native_->massDirty = true;
}
void Rigidbody::setIsKinematic(bool k) {
    isKinematic = k;
}
void Rigidbody::setUseGravity(bool g) {
    useGravity = g;
}
void Rigidbody::setConstraints(uint32_t c) {
    constraints = c;
    if (Live(native_)) {
        // Apply now so that a velocity read or set right after sees the new axes.
        btRigidBody* rb = native_->body.get();
        using namespace RigidbodyConstraints;
        btVector3 lin((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1,
                      (c & FreezePositionZ) ? 0 : 1);
        btVector3 ang((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1,
                      (c & FreezeRotationZ) ? 0 : 1);
        rb->setLinearFactor(lin);
        rb->setAngularFactor(ang);
        // The factors act on later forces and impulses only, so motion already present on a frozen
        // axis is removed here: (3, -2, 0) with Y frozen becomes (3, 0, 0).
        rb->setLinearVelocity(rb->getLinearVelocity() * lin);
        rb->setAngularVelocity(rb->getAngularVelocity() * ang);
        // Recorded as applied, so the comparison in the next sync finds no difference.
        native_->constraints = c;
        rb->activate(true);
    }
}
void Rigidbody::setDrag(float d) {
    drag = d;
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag = d;
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    btRigidBody* rb = Current(native_);
    if (!rb || native_->kinematic || !Finite(f)) return;
    btVector3 v = ToBt(f);
    // Bullet takes forces and impulses, which it divides by the mass, so the two modes that ignore
    // mass multiply by it first: at mass 2, a VelocityChange of 3 is an impulse of 6 and adds 3.
    // Forces build up until the step, while impulses change the velocity immediately.
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            rb->applyCentralForce(v * native_->mass);
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            rb->applyCentralImpulse(v * native_->mass);
            break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& localF, ForceMode mode) {
    // Turns the vector from object axes to world axes; AddForce does the checks.
    AddForce(rotation() * localF, mode);
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    btRigidBody* rb = Current(native_);
    if (!rb || native_->kinematic || !Finite(t)) return;
    btVector3 v = ToBt(t);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(v);
            break;
        case ForceMode::Acceleration:
            // An angular acceleration: scale by the inertia so that Bullet's I^-1 cancels it.
            rb->applyTorque(WorldInertia(*rb) * v);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(v);
            break;
        case ForceMode::VelocityChange:
            // Added straight to the angular velocity, so no inertia is involved; the factor drops
            // the frozen axes.
            rb->setAngularVelocity(rb->getAngularVelocity() + v * rb->getAngularFactor());
            break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& localT, ForceMode mode) {
    AddTorque(rotation() * localT, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
    btRigidBody* rb = Current(native_);
    if (!rb || native_->kinematic || !Finite(f) || !Finite(worldPoint)) return;
    // The turning part takes the same mode as the push: with Acceleration or VelocityChange it
    // ignores the inertia as the linear part ignores the mass.
    Vec3 arm = worldPoint - FromBt(rb->getWorldTransform().getOrigin());
    AddForce(f, mode);
    // The torque is arm x force: a push of (0, 10, 0) applied at (1, 0, 0) from the centre of mass
    // gives (0, 0, 10). A push in line with the centre gives none.
    AddTorque(glm::cross(arm, f), mode);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    btRigidBody* rb = Live(native_);
    if (!rb) return pendingVelocity_;
    // Linear velocity plus spin x offset from the centre of mass: moving at (1, 0, 0) and spinning
    // at (0, 2, 0), a point offset by (0, 0, 1) moves at (3, 0, 0).
    return FromBt(rb->getVelocityInLocalPoint(ToBt(worldPoint) - rb->getWorldTransform().getOrigin()));
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!Finite(p)) return;
    if (!Live(native_)) {
        transform().setPosition(p);
        return;
    }
    // Only a request: the body stays put until the next step, and a second call before then
    // replaces the first. Position and rotation have separate flags, so either can be asked for
    // alone.
    native_->hasMovePos = true;
    native_->movePos = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!Live(native_)) {
        transform().setRotation(q);
        return;
    }
    native_->hasMoveRot = true;
    native_->moveRot = glm::normalize(q);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = Live(native_)) rb->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* rb = Live(native_);
    if (!rb || native_->kinematic || native_->neverSleep) return;
    // Cleared so that the body does not resume its old motion when something wakes it.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* rb = Live(native_);
    // False outside a world, and also for a body that Bullet merely considers ready to sleep.
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace kv
