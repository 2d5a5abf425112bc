// Internal to engine/physics: the Bullet side of bodies and colliders, and the world that owns the
// Bullet objects and turns contact manifolds into enter/stay/exit callbacks.
//
// Ownership: a component owns its Native; the World keeps raw pointers to the registered ones
// (registered = active and enabled with a world). Membership (which body a collider belongs to,
// static or trigger objects) is resolved lazily before each step and before each query, so the
// order in which components of a tree are enabled does not matter.
//
// Bullet mapping:
//  - a body is a btRigidBody whose origin is the centre of mass; its solid colliders are the
//    children of its btCompoundShape (child index = position in `solids`);
//  - a trigger collider, and a collider with no body, is its own btCollisionObject; a trigger
//    attached to a body follows the body every step;
//  - every Bullet object carries a FilterInfo (user pointer) read by the pair filter and queries.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/alloc/PoolAllocator.h"
#include "engine/physics/Physics.h"

namespace kv {

using World = PhysicsModule::World;

// What the pair filter, the contact collector and the ray casts know about a Bullet object.
struct FilterInfo {
    uint32_t layerBits = 0;    // layers of the object (a compound: of all its solid children)
    uint32_t collideMask = 0;  // layers those may collide with
    Rigidbody::Native* body = nullptr;
    Collider::Native* collider = nullptr;  // null for a body's compound
    bool trigger = false;
    bool dynamic = false;
};

// Every sync (twice a physics step: the step's and the first query's) reads the first cache line
// of each collider's and body's Native, and little else of it: what it compares comes first.
struct alignas(64) Collider::Native : InObjectMemory {
    explicit Native(Collider* c) : owner(c), sceneObject(&c->gameObject()) {}
    Collider* owner;
    SceneObject* sceneObject;  // the owner's, read beside it rather than through it
    bool homed = false;        // placed in the world (in a compound, or as its own object)

    // What the current shape and placement were built from.
    bool trigger = false;
    ColliderShape kind = ColliderShape::Box;
    int layer = 0;
    int direction = 1;
    Vec3 center{0};
    Vec3 dims{0};

    World* world = nullptr;
    size_t index = 0;  // in World::colliders
    bool registered = false;

    std::unique_ptr<btCollisionShape> shape;
    Rigidbody::Native* body = nullptr;
    bool solid = false;                         // a child of body's compound
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    FilterInfo filter;
    btTransform inBody;  // pose relative to the body's centre-of-mass frame

    Vec3 scale{1};
    float volume = 0;
    Vec3 centreInBodyObject{0};  // the collider's centre in the body object's frame
};

struct alignas(64) Rigidbody::Native : InObjectMemory {
    // Room for a vehicle's worth of colliders up front: a pooled body that first comes out in
    // play then finds its lists ready.
    explicit Native(Rigidbody* r) : owner(r), sceneObject(&r->gameObject()) {
        solids.reserve(8);
        triggers.reserve(4);
    }
    Rigidbody* owner;
    SceneObject* sceneObject;  // the owner's
    std::unique_ptr<btRigidBody> body;

    // Applied settings, compared with the component's fields every sync.
    float mass = -1;
    uint32_t constraints = 0;
    Vec3 com{0};  // applied centre of mass, object space (unscaled, object axes)
    bool useGravity = true, kinematic = false, neverSleep = false, ccd = false;
    bool settingsApplied = false;
    bool massDirty = true;
    bool filterDirty = true;
    bool movedThisStep = false;  // written back after the step

    World* world = nullptr;
    size_t index = 0;
    bool registered = false;

    std::unique_ptr<btCompoundShape> compound;
    FilterInfo filter;
    PoolVector<Collider::Native*> solids;  // index = compound child index
    PoolVector<Collider::Native*> triggers;
    bool needReadd = false;  // Bullet sorts static and moving bodies when they are added

    float drag = -1, angularDrag = -1;
    float dampingStep = -1;

    // A kinematic (or dynamic) move requested for the next step.
    bool hasMovePos = false, hasMoveRot = false;
    Vec3 movePos{0};
    Quat moveRot{1, 0, 0, 0};

    // The swept sphere of continuous detection (Bullet sweeps convex bodies only; ours are compounds).
    float ccdRadius = 0;

    // Velocities before the step, for the relative velocity of new contacts.
    btVector3 preLin{0, 0, 0}, preAng{0, 0, 0}, preCom{0, 0, 0};
};

struct PhysicsModule::World {
    World();
    ~World();

    // Lifecycle of natives.
    void AddCollider(Collider::Native* c);
    void RemoveCollider(Collider::Native* c);
    void AddBody(Rigidbody::Native* b);
    void RemoveBody(Rigidbody::Native* b);
    void MarkMembership() { membershipDirty = true; }
    // The collider's shape or settings changed: rebuilt before the next step or query.
    void Refresh(Collider::Native* c);
    // Brings one body's mass properties up to date with its fields (before forces are applied).
    void Refresh(Rigidbody::Native* b);

    // Brings Bullet up to date with the scene: membership, moved transforms, settings.
    void Sync();
    // Sync for a query: at most once per frame phase (each physics step, the frame's updates),
    // and whenever colliders or bodies came or went.
    void SyncForQuery();
    void Step(float dt);

    bool LayersCollide(int a, int b) const { return (matrix[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);

    // Bullet (declaration order is construction order; the dynamics world goes first on teardown).
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    // The solver, with its per-step buffers sized for a busy level up front: the first pile-up
    // of a run would otherwise grow them mid-step.
    struct Solver : btSequentialImpulseConstraintSolver {
        Solver();
    };
    Solver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btSphereShape> placeholder;  // the shape of a body with no solid collider

    std::vector<Collider::Native*> colliders;
    std::vector<Rigidbody::Native*> bodies;
    bool membershipDirty = false;
    bool refilterAll = false;
    uint32_t matrix[32];
    Vec3 gravity{0, -9.81f, 0};
    long long steps = 0;
    struct QueryKey {
        long long frame = -1, fixedStep = -1;
        bool inFixedStep = false;
        bool operator==(const QueryKey&) const = default;
    } lastQuery;

    // Contact pairs of this step and the last, sorted by key, with their points.
    struct Point {
        Vec3 point;
        Vec3 normal;  // toward collider a
        float separation;
    };
    struct Pair {
        uint64_t ka, kb;  // the colliders' identities (slot and generation), ka < kb
        Handle<Collider> a, b;
        Handle<Rigidbody> bodyA, bodyB;
        bool trigger;
        uint32_t first, count;  // in points
        Vec3 relVelocity;       // b minus a at the first point, before the step
    };
    std::vector<Pair> pairs, lastPairs;
    std::vector<Point> points, lastPoints;
    struct Event {
        int kind;       // 0 enter, 1 stay, 2 exit
        bool fromLast;  // the pair is in lastPairs (exits)
        uint32_t pair;
    };
    std::vector<Event> events;
    struct Record {
        uint64_t ka, kb;
        Collider* a;
        Collider* b;
        Rigidbody::Native* bodyA;
        Rigidbody::Native* bodyB;
        bool trigger;
        Point pt;
        uint32_t order;
    };
    std::vector<Record> records;  // this step's contact points, before grouping
    Collision scratch;

  private:
    void SyncMembership();
    void Unhome(Collider::Native* c);
    void Home(Collider::Native* c, Rigidbody::Native* b);
    void PollCollider(Collider::Native* c);
    void PollBody(Rigidbody::Native* b, float dt);
    void RebuildBody(Rigidbody::Native* b);
    void ApplySettings(Rigidbody::Native* b, bool force);
    void Readd(btCollisionObject* o);
    void ClampFastBodies();
    void Writeback();
    void CollectContacts();
    void Dispatch();
    void SendCollision(int kind, const Pair& p, const std::vector<Point>& pts, bool sideA);
    void SendTrigger(int kind, const Pair& p, bool sideA);
};

// Helpers shared by the physics sources.
inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// The Bullet object's pose of a body whose object is at (p, q).
btTransform BodyPoseFor(const Rigidbody::Native& b, const Vec3& p, const Quat& q);
// The object's pose from the body's Bullet pose.
void ObjectPoseOf(const Rigidbody::Native& b, Vec3& p, Quat& q);
Vec3 ObjectPositionOf(const Rigidbody::Native& b);
PhysicsModule::World* WorldOf(const Component& c);

}  // namespace kv
