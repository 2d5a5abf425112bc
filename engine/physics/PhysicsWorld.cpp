/*
 * Keeps a Bullet world in line with the scene's bodies and colliders, and turns its manifolds into
 * callbacks. Components register in flat arrays; Sync compares their fields with the values last
 * applied, homes each collider in its body's compound or in an object of its own, and rebuilds
 * what is marked dirty. Step runs Sync, applies drag and move targets, simulates, stops fast
 * bodies, writes poses back, then collects and dispatches contacts. A body's `solids` must keep
 * the order of its compound's children, because contact indices are looked up through it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BulletPool.h"

namespace kv {
namespace {

constexpr const char* kWhere = "physics";
// Resting contacts hover around zero distance; a small allowance keeps a body that lies on the
// ground from flickering between enter and exit. Triggers use the exact overlap.
constexpr float kContactSlop = 0.01f;

// The user pointer of a collision object here is its FilterInfo. An object without one gives null,
// and the callers then leave it out of pairs, contacts and sweeps.
FilterInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<FilterInfo*>(o->getUserPointer()) : nullptr;
}

// Both sides must accept each other's layer. For a compound the bits are the union of its
// children, so a pass here means only that some child may collide; ChildPairAllowed decides for
// the single children.
bool PairAllowed(const FilterInfo& a, const FilterInfo& b) {
    if (!(a.layerBits & b.collideMask) || !(b.layerBits & a.collideMask)) return false;
    // A body's triggers may overlap its own compound; the shared body pointer keeps them from
    // reporting each other.
    if (a.body && a.body == b.body) return false;
    if (a.trigger || b.trigger) return a.body || b.body;  // a trigger needs a body on one side
    return a.dynamic || b.dynamic;                        // static and kinematic never collide
}

// Bullet asks this when it creates an overlapping pair and then keeps the pair, so a later change
// of a FilterInfo has no effect on existing pairs until the object is removed and added again (see
// Readd).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const FilterInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const FilterInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && PairAllowed(*a, *b);
    }
};

// Children of a compound carry their own layer: Bullet filters whole objects, so the pairs of
// children are checked here (shapes of our colliders point to their Native).
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const Collider::Native*>(s0->getUserPointer());
    auto* b = static_cast<const Collider::Native*>(s1->getUserPointer());
    // Shapes without a Native behind them, and colliders detached from a world, have no layer to
    // compare; they pass, as the object filter has already had its say.
    if (!a || !b || !a->world) return true;
    return a->world->LayersCollide(a->layer, b->layer);
}

// The layer becomes a shift count and a row of the matrix, so a value outside 0..31 must not get
// past this point.
int ClampLayer(int layer, const SceneObject& o) {
    if (layer >= 0 && layer < 32) return layer;
    Log::Warning(kWhere,
                 "object '" + o.name + "' has layer " + std::to_string(layer) + " outside 0..31; using 0");
    return 0;
}

Vec3 Abs(const Vec3& v) {
    return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

bool Near(const Vec3& a, const Vec3& b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// Used to drop changes too small to matter, so that a pose that only went through rounding does
// not count as a move. q and -q are the same rotation, hence the absolute value of the dot
// product; its limit of 1e-6 lets turns of up to about 0.16 degrees count as equal.
bool SamePose(const btTransform& a, const btTransform& b) {
    const float eps = 1e-5f;
    if (!(a.getOrigin() - b.getOrigin()).fuzzyZero()) {
        btVector3 d = a.getOrigin() - b.getOrigin();
        if (std::fabs(d.x()) > eps || std::fabs(d.y()) > eps || std::fabs(d.z()) > eps) return false;
    }
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.f) <= 1e-6f;
}

// The shape's settings read from the component.
void ReadShape(const Collider& c, Vec3& dims, int& direction) {
    // The settings are packed into one vector so they can be compared as a whole: a box uses all
    // three values, a sphere (radius, 0, 0) and a capsule (radius, height, 0). The packing must
    // stay the same in SameSettings.
    direction = 1;
    switch (c.shape()) {
        case ColliderShape::Box:
            dims = static_cast<const BoxCollider&>(c).size;
            break;
        case ColliderShape::Sphere:
            dims = Vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
            break;
        case ColliderShape::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            dims = Vec3(k.radius, k.height, 0);
            // An axis outside 0..2 falls back to y, since MakeShape uses it to index the scale.
            direction = (k.direction >= 0 && k.direction <= 2) ? k.direction : 1;
            break;
        }
    }
}

// Whether the fields a homed collider was built from still hold. Every collider is checked twice
// a step (the step's sync and the first query's), so this reads the fields directly.
bool SameSettings(const Collider::Native& c) {
    const Collider& col = *c.owner;
    int layer = c.sceneObject->layer;
    // The same fallback as ClampLayer. Compared raw, a layer of 40 would differ from the stored 0
    // on each check, and the collider would be rehomed and warned about again and again.
    if (layer < 0 || layer >= 32) layer = 0;  // out of range: reported when homed
    if (layer != c.layer || col.isTrigger != c.trigger || col.center != c.center) return false;
    switch (c.kind) {
        case ColliderShape::Box:
            return static_cast<const BoxCollider&>(col).size == c.dims;
        case ColliderShape::Sphere:
            return Vec3(static_cast<const SphereCollider&>(col).radius, 0, 0) == c.dims;
        case ColliderShape::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(col);
            // Normalised as in ReadShape, or a bad axis would look like a change on each check.
            int dir = (k.direction >= 0 && k.direction <= 2) ? k.direction : 1;
            return Vec3(k.radius, k.height, 0) == c.dims && dir == c.direction;
        }
    }
    return false;
}

// Whether ApplySettings would find nothing to do: the body's fields are those last applied (a
// valid mass, as applied, included).
bool SettingsHold(const Rigidbody::Native& b) {
    const Rigidbody& r = *b.owner;
    // A body with mass 0 is held as 0.0001, so it fails this test at each sync and goes through
    // ApplySettings, which then finds the applied mass unchanged and does little. The centre of
    // mass counts only when it is set by hand; an automatic one is an output of RebuildBody.
    return b.settingsApplied && r.mass == b.mass && r.isKinematic == b.kinematic &&
           r.useGravity == b.useGravity && r.constraints == b.constraints && r.neverSleep == b.neverSleep &&
           r.continuousDetection == b.ccd && (r.automaticCenterOfMass || r.centerOfMassLocal == b.com);
}

// Scale is baked into the shape, as poses handed to Bullet carry none; it must not be negative,
// which Home ensures with Abs. `volume` is the weight for sharing out mass and finding the centre
// of mass.
std::unique_ptr<btCollisionShape> MakeShape(ColliderShape kind, const Vec3& dims, int dir, const Vec3& scale,
                                            float& volume) {
    constexpr float kMin = 1e-4f;
    constexpr float kPi = 3.14159265f;
    switch (kind) {
        case ColliderShape::Box: {
            // The floor keeps a flat box from having zero volume. A size of (2, 1, 0.1) at scale 1
            // gives half extents (1, 0.5, 0.05), a margin of 0.01 and a volume of 0.2.
            Vec3 h = glm::max(Abs(dims * scale) * 0.5f, Vec3(kMin));
            auto s = std::make_unique<btBoxShape>(ToBt(h));
            // The margin lies inside the box; keep it small for thin boxes.
            s->setMargin(std::min(0.04f, 0.2f * std::min(h.x, std::min(h.y, h.z))));
            volume = 8 * h.x * h.y * h.z;
            return s;
        }
        case ColliderShape::Sphere: {
            // A sphere cannot be stretched, so the largest axis of the scale decides: radius 0.5
            // under scale (1, 3, 2) becomes 1.5.
            float r = std::max(std::fabs(dims.x) * std::max(scale.x, std::max(scale.y, scale.z)), kMin);
            volume = 4.f / 3.f * kPi * r * r * r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Capsule: {
            // The two axes across the capsule set its radius, the one along it its height; for dir
            // 1 they are 2 and 0.
            int a1 = (dir + 1) % 3, a2 = (dir + 2) % 3;
            float r = std::max(std::fabs(dims.x) * std::max(scale[a1], scale[a2]), kMin);
            float h = std::fabs(dims.y) * scale[dir];
            // Height includes both round ends, while Bullet wants the straight part alone: radius
            // 0.5 and height 2 leave 1. A height below the diameter leaves 0, which is a sphere.
            float cyl = std::max(0.f, h - 2 * r);
            volume = kPi * r * r * cyl + 4.f / 3.f * kPi * r * r * r;
            if (dir == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (dir == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
    }
    volume = 0;
    return nullptr;
}

bool Finite(const btVector3& o, const btQuaternion& q) {
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.w()) &&
           std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z());
}

// Slot in the high half, generation in the low half, so a slot reused under a new generation gives
// another key and is not taken for the collider that was there before.
uint64_t KeyOf(const Collider* c) {
    return (uint64_t(c->slot()) << 32) | c->generation();
}

// A collider's centre and rotation in world space.
btTransform ColliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center)));
}

// A collider's centre and rotation in its body object's frame, composed from the local transforms
// in between so that it stays exact however far from the origin the body is.
void RelativeToBody(const Collider& c, const Transform& body, Vec3& centre, Quat& rotation) {
    Vec3 p = c.center;
    Quat q(1, 0, 0, 0);
    // Climbs from the collider to just below the body, applying each local transform. A child at
    // (0, 1, 0) with scale 2 and no rotation turns a centre of (1, 0, 0) into (2, 1, 0). For a
    // collider on the body's own object the loop does not run.
    for (const Transform* t = &c.transform(); t && t != &body; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        q = t->localRotation() * q;
    }
    // The body's scale comes last and its rotation and position stay out, as the result is
    // measured along the body's unscaled axes. The product of quaternions is normalised against
    // drift.
    centre = body.lossyScale() * p;
    rotation = glm::normalize(q);
}

}  // namespace

// Bullet places a body by its centre of mass, the scene by the object's origin. With the object at
// (0, 0, 0), no rotation and com (0, 0.5, 0), Bullet's origin is (0, 0.5, 0). ObjectPoseOf is the
// inverse, and both rely on b.com being the one Bullet's pose was made with.
btTransform BodyPoseFor(const Rigidbody::Native& b, const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p + q * b.com));
}

void ObjectPoseOf(const Rigidbody::Native& b, Vec3& p, Quat& q) {
    const btTransform& t = b.body->getWorldTransform();
    q = glm::normalize(FromBt(t.getRotation()));
    p = FromBt(t.getOrigin()) - q * b.com;
}

// Position alone, turned by the basis as it stands, which saves the conversion to a quaternion.
Vec3 ObjectPositionOf(const Rigidbody::Native& b) {
    const btTransform& t = b.body->getWorldTransform();
    return FromBt(t.getOrigin() - t.getBasis() * ToBt(b.com));
}

// Null when the engine has no physics module; a collider enabled then simply stays unregistered.
World* WorldOf(const Component& c) {
    PhysicsModule* m = c.engine().GetModule<PhysicsModule>();
    return m ? &m->world() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// World

World::World() {
    if (!BulletPool::Installed())
        Log::Error(kWhere, "Bullet allocates from the heap: its pool was not installed");
    pairFilter = std::make_unique<PairFilter>();
    // The pair cache keeps the raw pointer, so the filter is owned by the world.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    dynamics.setGravity(ToBt(gravity));
    // Static objects are moved by us (with an explicit AABB update); only moving ones need it each step.
    dynamics.setForceUpdateAllAabbs(false);
    // These two hooks are globals of Bullet, shared by all worlds. That works because
    // ChildPairAllowed finds the world through the shape and holds no state itself.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    // Stands in as the shape of bodies that have no solid collider, since a Bullet body needs one.
    // Such a body has empty layer bits, so it touches nothing.
    placeholder = std::make_unique<btSphereShape>(0.05f);
    // A level's worth of members up front: pooled objects coming out in play then find room.
    bodies.reserve(512);
    colliders.reserve(2048);
    // And a busy step's contacts (a pile-up at a boss fight touches a few hundred points).
    for (auto* v : {&pairs, &lastPairs}) v->reserve(256);
    for (auto* v : {&points, &lastPoints}) v->reserve(1024);
    records.reserve(1024);
    events.reserve(256);
    // All layers collide with each other until SetLayersCollide clears a bit.
    for (uint32_t& row : matrix) row = 0xffffffffu;
}

World::Solver::Solver() {
    // Starting room and not a limit: Bullet's arrays still grow when a step needs more, at the
    // cost of an allocation in play.
    m_tmpSolverBodyPool.reserve(512);
    m_tmpSolverContactConstraintPool.reserve(1024);
    m_tmpSolverContactFrictionConstraintPool.reserve(2048);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(256);
    m_tmpSolverNonContactConstraintPool.reserve(64);
    m_orderTmpConstraintPool.reserve(1024);
    m_orderFrictionConstraintPool.reserve(2048);
    m_orderNonContactConstraintPool.reserve(64);
    m_tmpConstraintSizesPool.reserve(64);
}

World::~World() {
    // Components may outlive the module: leave them detached, with nothing pointing here.
    for (Collider::Native* c : colliders) {
        // Only static colliders and triggers have an object of their own; solids of a body go with
        // its compound below. Clearing `registered` makes the later OnDisable or destructor of the
        // component skip this world.
        if (c->object) dynamics.removeCollisionObject(c->object.get());
        c->object.reset();
        c->homed = c->registered = c->solid = false;
        c->body = nullptr;
        c->world = nullptr;
    }
    for (Rigidbody::Native* b : bodies) {
        // Taken out of Bullet before it is freed, as the dynamics world holds plain pointers to
        // bodies.
        if (b->body) dynamics.removeRigidBody(b->body.get());
        b->body.reset();
        b->compound.reset();
        b->solids.clear();
        b->triggers.clear();
        b->registered = false;
        b->world = nullptr;
    }
    colliders.clear();
    bodies.clear();
}

void World::SetLayersCollide(int a, int b, bool collide) {
    // Each layer's bit goes into the other's row, which keeps the matrix symmetric: for layers 3
    // and 5, row 3 gets bit 5 and row 5 gets bit 3. Both layers must lie in 0..31.
    uint32_t ba = 1u << b, bb = 1u << a;
    if (collide) {
        matrix[a] |= ba;
        matrix[b] |= bb;
    } else {
        matrix[a] &= ~ba;
        matrix[b] &= ~bb;
    }
    // Homed colliders hold a copy of their matrix row, so all of them must be homed again to see
    // the change.
    refilterAll = true;
    membershipDirty = true;
}

void World::AddCollider(Collider::Native* c) {
    if (c->registered) return;
    c->world = this;
    c->registered = true;
    c->homed = false;
    // Remembers its place so that removal needs no search. The shape and Bullet object come with
    // the next sync, when the parents and siblings are also in place.
    c->index = colliders.size();
    colliders.push_back(c);
    membershipDirty = true;
}

void World::RemoveCollider(Collider::Native* c) {
    if (!c->registered) return;
    Unhome(c);
    size_t i = c->index;
    // The last entry fills the gap: removing index 1 of 4 moves entry 3 to place 1 and corrects
    // its stored index. The order of `colliders` therefore means nothing.
    colliders[i] = colliders.back();
    colliders[i]->index = i;
    colliders.pop_back();
    c->registered = false;
}

void World::Refresh(Collider::Native* c) {
    if (!c->registered) return;
    // Taken out at once and homed again by the next sync, so several setters in a row cost one
    // rebuild.
    Unhome(c);
    membershipDirty = true;
}

void World::Refresh(Rigidbody::Native* b) {
    if (!b->registered) return;
    // Pending members join first, since mass, inertia and centre of mass depend on which colliders
    // the body has.
    if (membershipDirty || refilterAll) Sync();
    if (!SettingsHold(*b)) ApplySettings(b, false);
    if (b->massDirty || b->filterDirty) RebuildBody(b);
}

void World::AddBody(Rigidbody::Native* b) {
    if (b->registered) return;
    Rigidbody& r = *b->owner;
    b->world = this;
    b->registered = true;
    b->index = bodies.size();
    bodies.push_back(b);

    b->compound = std::make_unique<btCompoundShape>();
    b->solids.clear();
    b->triggers.clear();
    // Set before the pose below, which BodyPoseFor computes from it. An automatic centre starts at
    // the origin until the colliders have joined.
    b->com = r.automaticCenterOfMass ? Vec3(0) : r.centerOfMassLocal;
    // Mass 1 and this inertia are only there to construct the body; ApplySettings and RebuildBody
    // replace them before this method returns.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, placeholder.get(), btVector3(0.1f, 0.1f, 0.1f));
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    b->body = std::make_unique<btRigidBody>(info);
    btTransform pose = BodyPoseFor(*b, r.transform().position(), r.transform().rotation());
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    b->body->setSleepingThresholds(0.2f, 0.2f);
    b->body->setUserPointer(&b->filter);
    b->filter = FilterInfo{};
    b->filter.body = b;
    b->settingsApplied = false;
    // No step has length -1, so the first Step works out the damping.
    b->dampingStep = -1;
    b->hasMovePos = b->hasMoveRot = b->movedThisStep = false;
    // Forced, because the values held in `b` say nothing yet about the new Bullet body.
    ApplySettings(b, true);
    // Bullet's own groups are left wide open; PairFilter does the filtering. The layer bits are
    // still zero here, so the body pairs with nothing until RebuildBody has filled them and added
    // it again.
    dynamics.addRigidBody(b->body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    if (b->kinematic || b->neverSleep) b->body->forceActivationState(DISABLE_DEACTIVATION);
    // Mass properties now, so that an impulse given before the first step uses the body's mass;
    // they are done again once its colliders have joined.
    RebuildBody(b);
    membershipDirty = true;
}

void World::RemoveBody(Rigidbody::Native* b) {
    if (!b->registered) return;
    // The solids need no removal one by one, as the whole compound is dropped below. Their shapes
    // belong to the colliders and survive for the next home.
    for (Collider::Native* c : b->solids) {
        c->homed = c->solid = false;
        c->body = nullptr;
    }
    for (Collider::Native* c : b->triggers) {
        if (c->object) dynamics.removeCollisionObject(c->object.get());
        c->object.reset();
        c->homed = false;
        c->body = nullptr;
    }
    b->solids.clear();
    b->triggers.clear();
    // The order matters: Bullet lets go of the body first, then the body is freed, and last the
    // compound it points to.
    if (b->body) dynamics.removeRigidBody(b->body.get());
    b->body.reset();
    b->compound.reset();
    size_t i = b->index;
    bodies[i] = bodies.back();
    bodies[i]->index = i;
    bodies.pop_back();
    b->registered = false;
    membershipDirty = true;  // its colliders find a new home
}

void World::Readd(btCollisionObject* o) {
    if (btRigidBody* rb = btRigidBody::upcast(o)) {
        // Removing the object drops its cached pairs and their contacts, and adding it makes
        // Bullet ask PairFilter anew. An ordinary body is woken, since what it rested on may no
        // longer hold it.
        dynamics.removeRigidBody(rb);
        dynamics.addRigidBody(rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        auto* f = InfoOf(rb);
        Rigidbody::Native* b = f ? f->body : nullptr;
        if (b && (b->kinematic || b->neverSleep))
            rb->forceActivationState(DISABLE_DEACTIVATION);
        else
            rb->forceActivationState(ACTIVE_TAG);
        return;
    }
    dynamics.removeCollisionObject(o);
    dynamics.addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    auto* f = InfoOf(o);
    o->forceActivationState(f && f->body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

// The body a collider belongs to: the nearest enabled one on its object or an ancestor.
static Rigidbody::Native* FindOwnerBody(const Collider::Native* c) {
    for (const Transform* t = &c->owner->transform(); t; t = t->parent()) {
        if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>()) {
            // A body that is disabled or lives in another world is passed over and the climb goes
            // on, so a collider under a disabled wheel body joins the car's body further up.
            if (r->native() && r->native()->registered && r->native()->world == c->world) return r->native();
        }
    }
    return nullptr;
}

// Undoes Home and may be called on a collider that is not homed. The shape stays with the
// collider, so coming back with the same settings costs no new one.
void World::Unhome(Collider::Native* c) {
    if (!c->homed) return;
    if (Rigidbody::Native* b = c->body) {
        if (c->solid) {
            auto it = std::find(b->solids.begin(), b->solids.end(), c);
            if (it != b->solids.end()) {
                int i = int(it - b->solids.begin());
                b->compound->removeChildShapeByIndex(i);  // swaps the last child into i, as we do
                b->solids[i] = b->solids.back();
                b->solids.pop_back();
            }
            // Mass, centre and layer bits were computed with this collider in; the next sync does
            // them again.
            b->massDirty = b->filterDirty = true;
        } else {
            auto it = std::find(b->triggers.begin(), b->triggers.end(), c);
            if (it != b->triggers.end()) b->triggers.erase(it);
        }
    }
    // Covers triggers and static colliders; a solid of a body has no object of its own.
    if (c->object) dynamics.removeCollisionObject(c->object.get());
    c->object.reset();
    c->body = nullptr;
    c->solid = false;
    c->homed = false;
}

// Puts a collider in the world under body `b`, or as a static object when `b` is null. The
// settings copied into `c` are what SameSettings compares with later, so a new setting has to be
// recorded here and checked there. The collider must not be homed already.
void World::Home(Collider::Native* c, Rigidbody::Native* b) {
    Collider& col = *c->owner;
    SceneObject& o = col.gameObject();
    c->layer = ClampLayer(o.layer, o);
    c->trigger = col.isTrigger;
    c->center = col.center;
    // A mirrored object has a negative scale, which a shape's size cannot take.
    Vec3 dims, scale = Abs(o.transform().lossyScale());
    int dir;
    ReadShape(col, dims, dir);
    c->kind = col.shape();
    // Pooled objects come and go often: keep the shape when nothing about it changed.
    if (!c->shape || dims != c->dims || dir != c->direction || scale != c->scale) {
        c->dims = dims;
        c->direction = dir;
        c->scale = scale;
        c->shape = MakeShape(col.shape(), c->dims, c->direction, c->scale, c->volume);
    }
    // The way back from a child shape to its layer in ChildPairAllowed.
    c->shape->setUserPointer(c);

    c->filter = FilterInfo{};
    c->filter.layerBits = 1u << c->layer;
    c->filter.collideMask = matrix[c->layer];
    c->filter.body = b;
    c->filter.collider = c;
    c->filter.trigger = c->trigger;
    c->filter.dynamic = false;
    c->body = b;
    c->homed = true;

    if (b) {
        Vec3 rel;
        Quat relQ;
        RelativeToBody(col, b->owner->transform(), rel, relQ);
        // Kept without the centre of mass, since RebuildBody derives that centre from these
        // values. `inBody` has it subtracted, as Bullet places children around the centre of mass.
        c->centreInBodyObject = rel;
        c->inBody = btTransform(ToBt(relQ), ToBt(rel - b->com));
        if (!c->trigger) {
            c->solid = true;
            b->compound->addChildShape(c->inBody, c->shape.get());
            b->solids.push_back(c);
            // A solid ends here: it lives only as a child of the compound, and the body's own
            // filter speaks for it.
            b->massDirty = b->filterDirty = true;
            return;
        }
        b->triggers.push_back(c);
    }
    c->object = std::make_unique<btCollisionObject>();
    btCollisionObject* obj = c->object.get();
    obj->setCollisionShape(c->shape.get());
    obj->setUserPointer(&c->filter);
    // A trigger under a body is a kinematic object that Step carries along, kept out of the
    // compound so that it adds neither mass nor contact response.
    int flags = b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setFriction(0.6f);
    btTransform pose = b ? b->body->getWorldTransform() * c->inBody : ColliderWorldPose(col);
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    dynamics.addCollisionObject(obj, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // A trigger that follows a body moves every step; static objects are updated when moved.
    obj->forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void World::SyncMembership() {
    if (refilterAll) {
        refilterAll = false;
        // Homing again is what copies the new matrix row into each collider's filter.
        for (Collider::Native* c : colliders) Unhome(c);
        for (Rigidbody::Native* b : bodies) b->filterDirty = true;
    }
    membershipDirty = false;
    for (Collider::Native* c : colliders) {
        Rigidbody::Native* want = FindOwnerBody(c);
        // A static collider has a null body and matches a null `want`, so it too stays where it
        // is.
        if (c->homed && c->body == want) continue;
        Unhome(c);
        Home(c, want);
    }
}

void World::ApplySettings(Rigidbody::Native* b, bool force) {
    Rigidbody& r = *b->owner;
    btRigidBody* rb = b->body.get();
    float mass = r.mass;
    // Written as !(mass > 0) so that NaN is caught as well. The warning comes when the fallback is
    // first applied and is not repeated at each sync.
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (force || b->mass != 1e-4f)
            Log::Warning(kWhere, "body '" + r.gameObject().name + "' has mass " + std::to_string(r.mass) +
                                     "; using 0.0001");
        mass = 1e-4f;
    }
    if (force || mass != b->mass) {
        b->mass = mass;
        b->massDirty = true;
    }
    bool activation = force;
    if (force || r.isKinematic != b->kinematic) {
        b->kinematic = r.isKinematic;
        int flags = rb->getCollisionFlags();
        if (b->kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // A kinematic body's velocity is to come from its moves, so what it had as a dynamic
            // body is cleared.
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        rb->setCollisionFlags(flags);
        // Static and kinematic bodies do not pair with each other, so the switch changes which
        // pairs are allowed and the body must be added again.
        b->needReadd = true;
        for (Collider::Native* t : b->triggers) t->filter.dynamic = !b->kinematic;
        b->massDirty = b->filterDirty = true;
        activation = true;
    }
    if (force || r.useGravity != b->useGravity) {
        b->useGravity = r.useGravity;
        // Flag and value go together: when a body is added, Bullet gives it the world's gravity
        // unless the flag is set, so a zero gravity alone would be lost in Readd.
        if (b->useGravity) {
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(ToBt(gravity));
        } else {
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        }
    }
    if (force || r.constraints != b->constraints) {
        b->constraints = r.constraints;
        using namespace RigidbodyConstraints;
        uint32_t k = b->constraints;
        // A factor of 0 blocks an axis: FreezePositionY gives (1, 0, 1). The velocities are
        // multiplied too, so speed already present along a frozen axis ends now.
        btVector3 lin((k & FreezePositionX) ? 0 : 1, (k & FreezePositionY) ? 0 : 1,
                      (k & FreezePositionZ) ? 0 : 1);
        btVector3 ang((k & FreezeRotationX) ? 0 : 1, (k & FreezeRotationY) ? 0 : 1,
                      (k & FreezeRotationZ) ? 0 : 1);
        rb->setLinearFactor(lin);
        rb->setAngularFactor(ang);
        rb->setLinearVelocity(rb->getLinearVelocity() * lin);
        rb->setAngularVelocity(rb->getAngularVelocity() * ang);
    }
    if (force || r.neverSleep != b->neverSleep) {
        b->neverSleep = r.neverSleep;
        activation = true;
    }
    if (activation) {
        // Only a body leaving the never-sleeping state is reset; one that sleeps normally keeps
        // sleeping through a change of other settings.
        if (b->kinematic || b->neverSleep)
            rb->forceActivationState(DISABLE_DEACTIVATION);
        else if (rb->getActivationState() == DISABLE_DEACTIVATION)
            rb->forceActivationState(ACTIVE_TAG);
    }
    if (force || r.continuousDetection != b->ccd) {
        b->ccd = r.continuousDetection;
        // The sweep radius is worked out in RebuildBody, and this flag is what brings the body
        // there.
        b->massDirty = true;
    }
    if (r.automaticCenterOfMass) {
        // Recomputed with the mass properties; nothing to compare.
    } else if (r.centerOfMassLocal != b->com) {
        b->massDirty = true;
    }
    b->settingsApplied = true;
}

void World::RebuildBody(Rigidbody::Native* b) {
    Rigidbody& r = *b->owner;
    btRigidBody* rb = b->body.get();
    bool readd = false;

    // Centre of mass: the volume-weighted centre of the solid colliders, or the one set.
    Vec3 com(0);
    if (r.automaticCenterOfMass) {
        float total = 0;
        // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 12 / 4 = 3. Writing the result
        // to the component is what lets game code read an automatic centre.
        for (Collider::Native* c : b->solids) {
            com += c->centreInBodyObject * c->volume;
            total += c->volume;
        }
        com = total > 0 ? com / total : Vec3(0);
        r.centerOfMassLocal = com;
    } else {
        com = r.centerOfMassLocal;
    }
    // A tolerance of 0 asks for an exact match, as `com` and the child offsets must describe the
    // same point.
    if (!Near(com, b->com, 0)) {
        Vec3 p;
        Quat q;
        // Read with the old centre, so that the object stays where it is while Bullet's origin
        // moves inside it.
        ObjectPoseOf(*b, p, q);
        // Children shift against the centre: when it moves by (1, 0, 0), they move by (-1, 0, 0)
        // and stay put in the world.
        btVector3 shift = ToBt(b->com - com);
        for (size_t i = 0; i < b->solids.size(); ++i) {
            Collider::Native* c = b->solids[i];
            c->inBody.setOrigin(c->inBody.getOrigin() + shift);
            b->compound->updateChildTransform(int(i), c->inBody, false);
        }
        for (Collider::Native* c : b->triggers) c->inBody.setOrigin(c->inBody.getOrigin() + shift);
        // Keep the point velocity of the object's origin: v' = v + w x (new - old).
        btVector3 w = rb->getAngularVelocity();
        btVector3 offset = ToBt(q * (com - b->com));
        rb->setLinearVelocity(rb->getLinearVelocity() + w.cross(offset));
        b->com = com;
        btTransform pose = BodyPoseFor(*b, p, q);
        rb->setWorldTransform(pose);
        rb->setInterpolationWorldTransform(pose);
    }
    // The child updates above skip the bounds, which are brought up to date once here.
    b->compound->recalculateLocalAabb();

    btCollisionShape* shape = b->solids.empty() ? static_cast<btCollisionShape*>(placeholder.get())
                                                : static_cast<btCollisionShape*>(b->compound.get());
    if (rb->getCollisionShape() != shape) {
        rb->setCollisionShape(shape);
        readd = true;
    }

    // Inertia: each solid carries mass in proportion to its volume, moved to the centre of mass.
    btVector3 inertia(0, 0, 0);
    if (b->solids.empty()) {
        inertia.setValue(0.1f * b->mass, 0.1f * b->mass, 0.1f * b->mass);  // a ball of radius 0.5
    } else {
        float total = 0;
        for (Collider::Native* c : b->solids) total += c->volume;
        btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (Collider::Native* c : b->solids) {
            // With mass 10 and volumes 1 and 3 the colliders carry 2.5 and 7.5. The equal split
            // guards the division when the volumes add up to zero.
            float m = total > 0 ? b->mass * c->volume / total : b->mass / float(b->solids.size());
            btVector3 li;
            c->shape->calculateLocalInertia(m, li);
            const btMatrix3x3& R = c->inBody.getBasis();
            btMatrix3x3 D(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
            // Turns the shape's own diagonal inertia into the body's axes.
            btMatrix3x3 rot = R * D * R.transpose();
            btVector3 d = c->inBody.getOrigin();
            float dd = d.length2();
            // The parallel axis theorem, |d|² on the diagonal minus the products of d. A part of
            // mass 2 at (0, 3, 0) adds 18 around x and z and nothing around y.
            btMatrix3x3 shiftM(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                               dd - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                               dd - d.z() * d.z());
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) sum[i][j] += rot[i][j] + m * shiftM[i][j];
        }
        // Bullet stores inertia as three values along the body's axes, so only the diagonal is
        // handed over.
        inertia.setValue(sum[0][0], sum[1][1], sum[2][2]);
    }
    // Mass 0 tells Bullet that forces and contacts cannot move the body; the kinematic flag is
    // then set again to keep it apart from a static one.
    rb->setMassProps(b->kinematic ? 0 : b->mass, b->kinematic ? btVector3(0, 0, 0) : inertia);
    if (b->kinematic) {
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // After the mass on purpose: Bullet multiplies the acceleration by the mass it has at this
    // moment and keeps the force.
    rb->setGravity(b->useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    rb->updateInertiaTensor();

    // Filter bits of the compound: the union of its children.
    uint32_t bits = 0, mask = 0;
    // Children on layers 3 and 5 give bits 8 + 32 = 40. Without solids both values stay 0 and the
    // body collides with nothing.
    for (Collider::Native* c : b->solids) {
        bits |= 1u << c->layer;
        mask |= matrix[c->layer];
    }
    bool dynamic = !b->kinematic;
    if (bits != b->filter.layerBits || mask != b->filter.collideMask || dynamic != b->filter.dynamic ||
        b->filterDirty) {
        if (bits != b->filter.layerBits || mask != b->filter.collideMask || dynamic != b->filter.dynamic)
            readd = true;
        b->filter.layerBits = bits;
        b->filter.collideMask = mask;
        b->filter.dynamic = dynamic;
    }

    // Fast bodies are swept with a sphere around the centre of mass that stays inside the shape.
    b->ccdRadius = 0;
    if (b->ccd && !b->solids.empty()) {
        btVector3 mn, mx;
        b->compound->getAabb(btTransform::getIdentity(), mn, mx);
        // Distance from the centre of mass to the nearest face of the bounds. A 2 x 1 x 4 box
        // around its centre gives about 0.5 and a radius of 0.4. When the centre lies on or
        // outside the bounds, a tenth of the smallest half extent is used instead.
        float d = std::min({mx.x(), mx.y(), mx.z(), -mn.x(), -mn.y(), -mn.z()});
        btVector3 half = (mx - mn) * 0.5f;
        float h = std::min({half.x(), half.y(), half.z()});
        b->ccdRadius = d > 0 ? 0.8f * d : 0.1f * std::max(h, 1e-3f);
    }

    // Adding again is needed when the allowed pairs may differ; otherwise new bounds are enough,
    // so that queries before the next step find the body.
    if (readd || b->needReadd) {
        b->needReadd = false;
        Readd(rb);
    } else {
        dynamics.updateSingleAabb(rb);
    }
    b->massDirty = b->filterDirty = false;
}

void World::PollCollider(Collider::Native* c) {
    Collider& col = *c->owner;
    SceneObject& o = col.gameObject();
    Transform& t = o.transform();
    // A changed setting can alter shape, layer or kind of object, so the collider is taken out and
    // homed from scratch by SyncMembership, which Sync runs after the polling.
    if (!SameSettings(*c)) {
        Unhome(c);
        membershipDirty = true;
        return;
    }
    if (!t.hasChanged) return;
    // A new parent may mean another body, and scale is part of the shape: neither can be handled
    // by moving the old shape.
    if (FindOwnerBody(c) != c->body || Abs(t.lossyScale()) != c->scale) {
        Unhome(c);
        membershipDirty = true;
        return;
    }
    if (Rigidbody::Native* b = c->body) {
        Vec3 rel;
        Quat relQ;
        RelativeToBody(col, b->owner->transform(), rel, relQ);
        btTransform inBody(ToBt(relQ), ToBt(rel - b->com));
        // When the whole body moves, its colliders keep their place inside it and nothing needs
        // doing.
        if (SamePose(inBody, c->inBody)) return;
        c->inBody = inBody;
        c->centreInBodyObject = rel;
        if (c->solid) {
            auto it = std::find(b->solids.begin(), b->solids.end(), c);
            // The place in `solids` is the child's index in the compound.
            if (it != b->solids.end())
                b->compound->updateChildTransform(int(it - b->solids.begin()), inBody, true);
            // A moved part shifts the centre of mass and the inertia.
            b->massDirty = true;
        }
        return;
    }
    btTransform pose = ColliderWorldPose(col);
    if (SamePose(pose, c->object->getWorldTransform())) return;
    c->object->setWorldTransform(pose);
    c->object->setInterpolationWorldTransform(pose);
    // Bullet does not refresh the bounds of static objects by itself here, so without this the
    // collider would still be looked for at its old place.
    dynamics.updateSingleAabb(c->object.get());
}

void World::PollBody(Rigidbody::Native* b, float /*dt*/) {
    Transform& t = b->owner->transform();
    if (!t.hasChanged) return;
    btRigidBody* rb = b->body.get();
    btTransform pose = BodyPoseFor(*b, t.position(), t.rotation());
    // Measured against Bullet's own pose, so a transform set to where the body already is neither
    // wakes it nor disturbs it.
    if (SamePose(pose, rb->getWorldTransform())) return;
    // Moved by code: a teleport, for kinematic bodies too (no velocity comes of it).
    rb->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the current
    // one; equal poses mean no velocity.
    rb->setInterpolationWorldTransform(pose);
    rb->activate(true);
    dynamics.updateSingleAabb(rb);
}

void World::Sync() {
    // Most colliders and bodies are as they were: those are told apart here without a call.
    for (Collider::Native* c : colliders)
        if (c->homed && (!SameSettings(*c) || c->sceneObject->transform().hasChanged)) PollCollider(c);
    // The order of the stages matters. Polling may unhome colliders, membership then homes them
    // and marks bodies dirty, and RebuildBody needs the full set. Poses come last, because they
    // are computed from the final centre of mass.
    if (membershipDirty || refilterAll) SyncMembership();
    for (Rigidbody::Native* b : bodies) {
        if (!SettingsHold(*b)) ApplySettings(b, false);
        if (b->massDirty || b->filterDirty) RebuildBody(b);
    }
    for (Rigidbody::Native* b : bodies)
        if (b->sceneObject->transform().hasChanged) PollBody(b, 0);
    // Cleared only after all the polling, as a body and several colliders can share one transform
    // and each must see its flag.
    for (Rigidbody::Native* b : bodies) b->sceneObject->transform().hasChanged = false;
    for (Collider::Native* c : colliders) c->sceneObject->transform().hasChanged = false;
}

void World::SyncForQuery() {
    QueryKey key;
    if (Engine* e = Engine::CurrentOrNull()) {
        const Clock& c = e->clock();
        key = QueryKey{c.frameCount, c.fixedStepCount, c.inFixedStep};
    }
    // Within one frame's updates or one fixed step the first query pays for the sync and the
    // following ones reuse it, unless members or layers have changed since. A negative frame is
    // not accepted as a key, so such a query syncs.
    if (key == lastQuery && !membershipDirty && !refilterAll && key.frame >= 0) return;
    Sync();
    lastQuery = key;
}

void World::Step(float dt) {
    // Turns away NaN too; dt is a divisor in the damping below.
    if (!(dt > 0)) return;
    Sync();
    for (Rigidbody::Native* b : bodies) {
        Rigidbody& r = *b->owner;
        btRigidBody* rb = b->body.get();
        if (r.drag != b->drag || r.angularDrag != b->angularDrag || dt != b->dampingStep) {
            // Drag removes drag*dt of the velocity per step (clamped); Bullet damps by (1-d)^dt.
            b->drag = r.drag;
            b->angularDrag = r.angularDrag;
            b->dampingStep = dt;
            auto toBullet = [dt](float drag) {
                // Drag 2 at dt 0.02 keeps 0.96 of the velocity. Bullet's damping is then 1 -
                // 0.96^50, about 0.87, and its (1 - 0.87)^0.02 comes back to 0.96. Drag of 1 / dt
                // or more gives 1, a full stop; negative drag counts as 0.
                float keep = std::max(0.f, 1.f - std::max(0.f, drag) * dt);
                return 1.f - std::pow(keep, 1.f / dt);
            };
            rb->setDamping(toBullet(b->drag), toBullet(b->angularDrag));
        }
        if (b->hasMovePos || b->hasMoveRot) {
            Vec3 p = b->movePos;
            Quat q = b->moveRot;
            // Only one half may have been asked for; the other is filled from the current pose.
            if (!b->hasMovePos) p = ObjectPositionOf(*b);
            if (!b->hasMoveRot) q = glm::normalize(FromBt(rb->getWorldTransform().getRotation()));
            btTransform pose = BodyPoseFor(*b, p, q);
            rb->setWorldTransform(pose);  // a kinematic body's velocity comes from this move
            if (!b->kinematic) rb->setInterpolationWorldTransform(pose);
            rb->activate(true);
            b->hasMovePos = b->hasMoveRot = false;
            // Tells Writeback to copy this pose out, even for a kinematic body.
            b->movedThisStep = true;
        }
        // State before the solver runs. By the time contacts are read an impact has already been
        // taken out of the velocities, so relative velocity is computed from these. `preCom` is
        // also where ClampFastBodies starts its sweep.
        b->preLin = rb->getLinearVelocity();
        b->preAng = rb->getAngularVelocity();
        b->preCom = rb->getWorldTransform().getOrigin();
        // Triggers are separate objects, so they are carried to the body's pose by hand before
        // overlaps are looked for.
        for (Collider::Native* t : b->triggers) {
            btTransform pose = rb->getWorldTransform() * t->inBody;
            t->object->setWorldTransform(pose);
            t->object->setInterpolationWorldTransform(pose);
        }
    }
    // One substep of exactly dt, so no time is split or interpolated.
    dynamics.stepSimulation(dt, 1, dt);
    ++steps;
    // Clamping precedes the write so that transforms get the stopped pose, and callbacks run last
    // so that they see the poses of this step.
    ClampFastBodies();
    Writeback();
    CollectContacts();
    Dispatch();
}

namespace {
// The first thing a fast body's sphere would hit on its way this step: solid colliders it may
// collide with, approached (not left) along the hit normal.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* me;
    const FilterInfo* mine;
    btVector3 motion;
    SweepCallback(const btCollisionObject* m, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me(m), mine(InfoOf(m)), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Skips the body itself, which the sweep starts inside, and objects that would not stop
        // it.
        if (o == me || !o->hasContactResponse()) return false;
        const FilterInfo* f = InfoOf(o);
        return f && mine && !f->trigger && PairAllowed(*mine, *f);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For motion (1, 0, 0) a wall with normal (-1, 0, 0) counts, while a normal of (1, 0, 0)
        // belongs to a surface being left. Returning 1 leaves the closest hit unchanged.
        if (n.dot(motion) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
};
}  // namespace

void World::ClampFastBodies() {
    // Bullet integrates past a thin wall when a step's motion exceeds the body's thickness: sweep
    // and stop at the first hit; the next step's contact then takes the velocity out.
    for (Rigidbody::Native* b : bodies) {
        if (b->ccdRadius <= 0 || b->kinematic) continue;
        btRigidBody* rb = b->body.get();
        if (!rb->isActive()) continue;
        btVector3 from = b->preCom, to = rb->getWorldTransform().getOrigin();
        // A move no longer than the radius is left to the ordinary contacts. Radius 0.4 at dt 0.02
        // means sweeping starts above a speed of 20.
        if ((to - from).length2() <= b->ccdRadius * b->ccdRadius) continue;
        btSphereShape sphere(b->ccdRadius);
        SweepCallback cb(rb, from, to);
        btTransform a(btQuaternion::getIdentity(), from), z(btQuaternion::getIdentity(), to);
        dynamics.convexSweepTest(&sphere, a, z, cb);
        if (!cb.hasHit()) continue;
        btTransform t = rb->getWorldTransform();
        // A path from x = 0 to 2 with a hit at fraction 0.25 stops at 0.5. The rotation of the
        // step is kept.
        t.setOrigin(from.lerp(to, cb.m_closestHitFraction));
        rb->setWorldTransform(t);
        rb->setInterpolationWorldTransform(t);
        dynamics.updateSingleAabb(rb);
    }
}

void World::Writeback() {
    for (Rigidbody::Native* b : bodies) {
        btRigidBody* rb = b->body.get();
        // A kinematic body goes back only after MovePosition or MoveRotation, since a teleport
        // came from the transform itself. Sleeping bodies have not moved.
        bool write = b->kinematic ? b->movedThisStep : rb->isActive();
        b->movedThisStep = false;
        if (!write) continue;
        const btTransform& now = rb->getWorldTransform();
        btQuaternion rotation = now.getRotation();  // one conversion for the check and the write
        if (!Finite(now.getOrigin(), rotation) || !std::isfinite(rb->getLinearVelocity().length2()) ||
            !std::isfinite(rb->getAngularVelocity().length2())) {
            Log::Error(kWhere, "body '" + b->owner->gameObject().name +
                                   "' left the finite world (bad force or mass?); put back at rest");
            // The transform still holds the last good pose, because a bad one is caught before it
            // is written.
            Transform& t = b->owner->transform();
            btTransform pose = BodyPoseFor(*b, t.position(), t.rotation());
            rb->setWorldTransform(pose);
            rb->setInterpolationWorldTransform(pose);
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            rb->clearForces();
            continue;
        }
        Quat q = glm::normalize(FromBt(rotation));
        Vec3 p = FromBt(now.getOrigin()) - q * b->com;  // as ObjectPoseOf
        Transform& t = b->owner->gameObject().transform();
        t.SetPositionAndRotation(p, q);
        // Writing the pose marks the transforms as changed. Left set, the next sync would take the
        // simulation's own motion for moves made by code.
        t.hasChanged = false;
        for (Collider::Native* c : b->solids) c->sceneObject->transform().hasChanged = false;
        for (Collider::Native* c : b->triggers) c->sceneObject->transform().hasChanged = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Contacts

namespace {
using Record = World::Record;

Collider::Native* ColliderAt(const FilterInfo* f, int index) {
    // A static collider or trigger names itself; for a compound body the contact's child index
    // picks the solid. An index out of range gives null and the contact is dropped.
    if (f->collider) return f->collider;
    if (!f->body || index < 0 || size_t(index) >= f->body->solids.size()) return nullptr;
    return f->body->solids[size_t(index)];
}

btVector3 PreVelocityAt(const Rigidbody::Native* b, const btVector3& p) {
    if (!b) return btVector3(0, 0, 0);
    // Velocity of a point on a turning body: spin (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0). A
    // static side has no body and stands still.
    return b->preLin + b->preAng.cross(p - b->preCom);
}
}  // namespace

void World::CollectContacts() {
    // Last step's lists are kept for comparison, and swapping lets both keep their memory.
    std::swap(pairs, lastPairs);
    std::swap(points, lastPoints);
    pairs.clear();
    points.clear();

    records.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const FilterInfo* f0 = InfoOf(m->getBody0());
        const FilterInfo* f1 = InfoOf(m->getBody1());
        if (!f0 || !f1) continue;
        bool trigger = f0->trigger || f1->trigger;
        float limit = trigger ? 0.f : kContactSlop;
        // A trigger's callbacks carry no points: one record per collider pair of a manifold is enough.
        const Collider::Native *last0 = nullptr, *last1 = nullptr;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& mp = m->getContactPoint(j);
            // A gap of 0.008 still counts as touching between solids but not for a trigger.
            if (mp.getDistance() > limit) continue;
            Collider::Native* c0 = ColliderAt(f0, mp.m_index0);
            Collider::Native* c1 = ColliderAt(f1, mp.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (trigger) {
                if (c0 == last0 && c1 == last1) continue;
                last0 = c0;
                last1 = c1;
            }
            Record r;
            r.a = c0->owner;
            r.b = c1->owner;
            r.bodyA = c0->body;
            r.bodyB = c1->body;
            r.ka = KeyOf(r.a);
            r.kb = KeyOf(r.b);
            r.trigger = trigger;
            btVector3 p = (mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f;
            r.pt.point = FromBt(p);
            r.pt.normal = FromBt(mp.m_normalWorldOnB);  // from B toward A
            r.pt.separation = std::min(0.f, mp.getDistance());
            // Sides are ordered by key so that a pair looks the same whichever way Bullet lists
            // it; the normal is flipped along with them and keeps pointing from b toward a.
            if (r.ka > r.kb) {
                std::swap(r.a, r.b);
                std::swap(r.ka, r.kb);
                std::swap(r.bodyA, r.bodyB);
                r.pt.normal = -r.pt.normal;
            }
            // std::sort may reorder equals, so this number keeps the contacts of a pair in the
            // order they were found and fixes which is first.
            r.order = uint32_t(records.size());
            records.push_back(r);
        }
    }
    std::sort(records.begin(), records.end(), [](const Record& x, const Record& y) {
        if (x.ka != y.ka) return x.ka < y.ka;
        if (x.kb != y.kb) return x.kb < y.kb;
        return x.order < y.order;
    });
    for (size_t i = 0; i < records.size();) {
        size_t j = i;
        Pair p;
        p.ka = records[i].ka;
        p.kb = records[i].kb;
        p.a = records[i].a;
        p.b = records[i].b;
        // The body is stored as its component, which is looked up again at delivery, as a callback
        // may destroy it in between.
        p.bodyA = records[i].bodyA ? records[i].bodyA->owner : nullptr;
        p.bodyB = records[i].bodyB ? records[i].bodyB->owner : nullptr;
        p.trigger = records[i].trigger;
        p.first = uint32_t(points.size());
        btVector3 at = ToBt(records[i].pt.point);
        // Taken at the pair's first point, b minus a: a moving at 20 along x against a static b
        // gives -20.
        p.relVelocity = FromBt(PreVelocityAt(records[i].bodyB, at) - PreVelocityAt(records[i].bodyA, at));
        // The records are sorted, so a pair's contacts lie together and `first` and `count` mark
        // its stretch of `points`.
        for (; j < records.size() && records[j].ka == p.ka && records[j].kb == p.kb; ++j)
            points.push_back(records[j].pt);
        p.count = uint32_t(points.size()) - p.first;
        pairs.push_back(p);
        i = j;
    }

    // Enter and stay for this step's pairs, exit for the last step's pairs that are gone.
    events.clear();
    size_t i = 0, j = 0;
    auto less = [](const Pair& x, const Pair& y) { return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb; };
    // Both lists are sorted by key and merged in one pass. With A and C last step and A and B now,
    // A gets stay (1), B enter (0) and C exit (2). `fromLast` tells which list the index belongs
    // to.
    while (i < pairs.size() || j < lastPairs.size()) {
        if (j >= lastPairs.size() || (i < pairs.size() && less(pairs[i], lastPairs[j]))) {
            events.push_back({0, false, uint32_t(i++)});
        } else if (i >= pairs.size() || less(lastPairs[j], pairs[i])) {
            events.push_back({2, true, uint32_t(j++)});
        } else {
            // A trigger that became solid (or back) ends one kind of contact and starts the other.
            if (pairs[i].trigger != lastPairs[j].trigger) {
                events.push_back({2, true, uint32_t(j)});
                events.push_back({0, false, uint32_t(i)});
            } else {
                events.push_back({1, false, uint32_t(i)});
            }
            ++i;
            ++j;
        }
    }
}

namespace {
// Calls fn on each active and enabled component of the object. A callback may deactivate or
// destroy the object, its components or the other side, so once one has run (`stale`, shared by
// the deliveries of one side) everything is looked up again before the next.
template <class Fn, class Alive>
void Deliver(SceneObject* obj, bool& stale, Alive&& alive, Fn&& fn) {
    if (!obj) return;
    Handle<SceneObject> h(obj);
    SceneObject* o = obj;
    bool active = false;  // known active in the hierarchy since the last callback
    for (size_t i = 0;; ++i) {
        // The lookup runs only after a callback. `alive` ends the delivery when one of the
        // colliders, or a body handed to the callback, is gone. The flag may come in already set
        // from the delivery to the body's object.
        if (stale) {
            o = h.get();
            if (!o || !alive()) return;
            stale = active = false;
        }
        if (!active && !o->activeInHierarchy()) return;
        active = true;
        // The size is read anew each round, since a callback may have added or removed components.
        if (i >= o->components().size()) return;
        Component* c = o->components()[i].get();
        if (!c->isActiveAndEnabled() || !c->awoken()) continue;
        fn(*c);
        stale = true;
    }
}
}  // namespace

void World::SendCollision(int kind, const Pair& p, const std::vector<Point>& pts, bool sideA) {
    Collider* self = (sideA ? p.a : p.b).get();
    Collider* other = (sideA ? p.b : p.a).get();
    // A collider destroyed since the step no longer resolves, and its pair ends in silence on both
    // sides.
    if (!self || !other) return;
    Rigidbody* selfBody = (sideA ? p.bodyA : p.bodyB).get();
    Rigidbody* otherBody = (sideA ? p.bodyB : p.bodyA).get();
    Handle<Collider> hs = self, ho = other;
    Handle<Rigidbody> hob = otherBody;
    // Separates a static other side, which has no body to lose, from a body that was destroyed by
    // an earlier callback.
    bool hadOtherBody = otherBody != nullptr;

    // Filled once: while both sides live (checked before every call) nothing in it changes.
    bool filled = false;
    auto fill = [&]() {
        Collision& c = scratch;
        c.collider = other;
        c.rigidbody = otherBody;
        c.gameObject = &other->gameObject();
        c.transform = &other->transform();
        // The stored value is b minus a, which is already "other minus this" for side a; side b
        // needs the opposite sign, as do the normals below.
        c.relativeVelocity = sideA ? p.relVelocity : -p.relVelocity;
        c.contacts.clear();
        for (uint32_t k = 0; k < p.count; ++k) {
            const Point& q = pts[p.first + k];
            ContactPoint cp;
            cp.point = q.point;
            cp.normal = sideA ? q.normal : -q.normal;
            cp.separation = q.separation;
            cp.thisCollider = self;
            cp.otherCollider = other;
            c.contacts.push_back(cp);
        }
        filled = true;
    };
    auto alive = [&]() { return hs.get() && ho.get() && (!hadOtherBody || hob.get()); };
    auto call = [&](Component& c) {
        if (!filled) fill();
        if (kind == 0)
            c.OnCollisionEnter(scratch);
        else if (kind == 1)
            c.OnCollisionStay(scratch);
        else
            c.OnCollisionExit(scratch);
    };
    SceneObject* bodyObj = selfBody ? &selfBody->gameObject() : nullptr;
    SceneObject* colObj = &self->gameObject();
    Handle<SceneObject> hc = colObj;
    bool stale = false;
    // The body's object hears first, then the collider's own object if it is another one, so no
    // component is called twice for a side.
    Deliver(bodyObj, stale, alive, call);
    // After a callback the plain pointer may dangle, so the handle is asked; null makes Deliver
    // return at once.
    if (colObj != bodyObj) Deliver(stale ? hc.get() : colObj, stale, alive, call);
}

void World::SendTrigger(int kind, const Pair& p, bool sideA) {
    Collider* self = (sideA ? p.a : p.b).get();
    Collider* other = (sideA ? p.b : p.a).get();
    if (!self || !other) return;
    Rigidbody* selfBody = (sideA ? p.bodyA : p.bodyB).get();
    Handle<Collider> hs = self, ho = other;
    // The other body is not checked, as trigger callbacks receive only the collider.
    auto alive = [&]() { return hs.get() && ho.get(); };
    auto call = [&](Component& c) {
        if (kind == 0)
            c.OnTriggerEnter(*other);
        else if (kind == 1)
            c.OnTriggerStay(*other);
        else
            c.OnTriggerExit(*other);
    };
    SceneObject* bodyObj = selfBody ? &selfBody->gameObject() : nullptr;
    SceneObject* colObj = &self->gameObject();
    Handle<SceneObject> hc = colObj;
    bool stale = false;
    Deliver(bodyObj, stale, alive, call);
    if (colObj != bodyObj) Deliver(stale ? hc.get() : colObj, stale, alive, call);
}

void World::Dispatch() {
    // Pairs and events are not touched by callbacks (they may only add, remove or move objects,
    // which changes the world for the next step), so indices stay valid throughout.
    for (size_t e = 0; e < events.size(); ++e) {
        Event ev = events[e];
        // An exit describes a pair that is missing from this step, so its data comes from the last
        // step's lists.
        const std::vector<Pair>& from = ev.fromLast ? lastPairs : pairs;
        const std::vector<Point>& pts = ev.fromLast ? lastPoints : points;
        const Pair& p = from[ev.pair];
        if (p.trigger) {
            // Each side resolves the handles for itself, so if the first side's callbacks destroy
            // a collider the second is skipped.
            SendTrigger(ev.kind, p, true);
            SendTrigger(ev.kind, p, false);
        } else {
            SendCollision(ev.kind, p, pts, true);
            SendCollision(ev.kind, p, pts, false);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Module

PhysicsModule::PhysicsModule() : world_(std::make_unique<World>()) {}
PhysicsModule::~PhysicsModule() = default;

void PhysicsModule::FixedStep(float dt) {
    world_->Step(dt);
}

void PhysicsModule::SceneUnloading(Scene&) {
    // The engine destroys the scene's objects next; their components leave the world as they go.
    // Contacts with them end without callbacks (their handles no longer resolve).
}

// Null without a running engine or without the module.
PhysicsModule* PhysicsModule::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetModule<PhysicsModule>() : nullptr;
}

}  // namespace kv
