/*
 * Casts rays against the Bullet world and gives access to the world-wide settings: gravity, which
 * layers collide, and layer names. The ray casts meet in Cast, which brings Bullet up to date with
 * the scene, shortens the ray, gathers hits through RayFilter and turns them into results sorted
 * by distance. Gravity and the layer matrix live in the current module's world, looked up on each
 * call; without one, reads return a default and writes log a warning.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace kv {
namespace {

constexpr const char* kWhere = "physics";

World* CurrentWorld() {
    PhysicsModule* m = PhysicsModule::Current();
    return m ? &m->world() : nullptr;
}

bool ValidLayer(int l) {
    return l >= 0 && l < 32;
}

// Finds the collider behind a Bullet hit. A trigger or static object names its collider directly;
// a body's compound does not, so the child index that Bullet reports in m_triangleIndex selects
// from `solids`, which has the same order. With solids A, B, C, index 2 gives C. A hit without a
// usable index gives null and is dropped by the caller.
Collider::Native* HitCollider(const btCollisionWorld::LocalRayResult& r) {
    auto* f = static_cast<const FilterInfo*>(r.m_collisionObject->getUserPointer());
    if (!f) return nullptr;
    if (f->collider) return f->collider;
    int i = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (!f->body || i < 0 || size_t(i) >= f->body->solids.size()) return nullptr;
    return f->body->solids[size_t(i)];
}

struct Hit {
    float fraction;
    Vec3 normal;
    Collider::Native* collider;
};

// Layers and triggers are checked per object (broadphase) and per compound child (narrowphase).
struct RayFilter : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    bool all;
    std::vector<Hit>& hits;

    RayFilter(uint32_t m, bool t, bool a, std::vector<Hit>& scratch) : mask(m), triggers(t), all(a), hits(scratch) {
        // Selects Bullet's GJK cast for rays against convex shapes instead of its faster but
        // approximate subsimplex test.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        // The list is shared between casts, so hits of the previous ray must go first.
        hits.clear();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* f = static_cast<const FilterInfo*>(o->getUserPointer());
        if (!f || (f->trigger && !triggers)) return false;
        // For a compound this passes if one child matches. Children on layers 3 and 5 give bits
        // 0x28, so mask 0x08 lets the object through and addSingleResult later drops the child on
        // layer 5.
        return (f->layerBits & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider::Native* c = HitCollider(r);
        // Returning the fraction unchanged leaves the ray at its current length, so a rejected
        // collider does not hide what lies behind it.
        if (!c || !((1u << c->layer) & mask) || (c->trigger && !triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Hit h{float(r.m_hitFraction), FromBt(n), c};
        // Collecting all hits keeps the ray at full length. The single-hit case below shortens it
        // to each accepted hit instead: after a hit at 0.6 only a nearer one, say 0.4, is still
        // reported, and it replaces the first.
        if (all) {
            hits.push_back(h);
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
        hits.assign(1, h);
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Casts along origin + t*dir for t in [0, maxDistance]. Long rays lose their precision in single
// floats, so the ray is first cut to the box that holds every object.
bool Cast(World& w, const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
          bool triggers, bool all, std::vector<RaycastHit>& out) {
    float len = glm::length(direction);
    // The negated comparisons also reject NaN. An infinite maxDistance is allowed and handled
    // below.
    if (!(len > 1e-12f) || !(maxDistance > 0) || !std::isfinite(len)) return false;
    Vec3 dir = direction / len;
    w.SyncForQuery();
    btVector3 mn, mx;
    w.broadphase.getBroadphaseAabb(mn, mx);
    // 1e30 stands in for infinity. A unit direction has at least one axis well away from zero, so
    // the loop cuts t1 down to the box.
    float t0 = 0, t1 = std::isfinite(maxDistance) ? maxDistance : 1e30f;
    for (int a = 0; a < 3; ++a) {
        float lo = mn[a] - 1, hi = mx[a] + 1;
        if (!(lo <= hi)) return false;  // an empty world
        if (std::fabs(dir[a]) < 1e-12f) {
            if (origin[a] < lo || origin[a] > hi) return false;
            continue;
        }
        // Distances at which the ray crosses the two planes of this axis. With bounds -10..10
        // widened to -11..11, an origin at -50 and direction +1, they are 39 and 61, so a range of
        // 0..100 becomes 39..61. A negative direction yields them in reverse, hence the swap.
        float ta = (lo - origin[a]) / dir[a], tb = (hi - origin[a]) / dir[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    btVector3 from = ToBt(origin + dir * t0), to = ToBt(origin + dir * t1);
    // The wheels cast rays every physics step: the hit list keeps its storage between casts.
    static std::vector<Hit> scratch;
    RayFilter cb(mask, triggers, all, scratch);
    w.dynamics.rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    for (const Hit& h : cb.hits) {
        RaycastHit r;
        // The fraction runs along the cut ray, so t0 is added back: in the range 39..61, fraction
        // 0.5 is distance 50 from the caller's origin.
        r.distance = t0 + h.fraction * (t1 - t0);
        r.point = origin + dir * r.distance;
        // Normalizing a zero normal would give NaN, so such a hit faces back along the ray.
        r.normal = glm::length(h.normal) > 0 ? glm::normalize(h.normal) : -dir;
        r.collider = h.collider->owner;
        r.rigidbody = h.collider->body ? h.collider->body->owner : nullptr;
        r.gameObject = &r.collider->gameObject();
        r.transform = &r.collider->transform();
        out.push_back(r);
    }
    // Bullet reports objects in no order of distance.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return true;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, bool hitTriggers) {
    World* w = CurrentWorld();
    if (!w) return false;
    static std::vector<RaycastHit> out;
    out.clear();
    // On a miss `hit` keeps whatever the caller had in it.
    if (!Cast(*w, origin, direction, maxDistance, layerMask, hitTriggers, false, out)) return false;
    hit = out.front();
    return true;
}

// Includes triggers, with no parameter to leave them out. The list is empty on a miss or without a
// world.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> out;
    if (World* w = CurrentWorld())
        Cast(*w, ray.origin, ray.direction, maxDistance, layerMask, true, true, out);
    return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Warning(kWhere, "IgnoreLayerCollision: layers " + std::to_string(a) + " and " +
                                 std::to_string(b) + " must lie in 0..31; ignored");
        return;
    }
    World* w = CurrentWorld();
    if (!w) {
        Log::Warning(kWhere, "IgnoreLayerCollision: no physics module; ignored");
        return;
    }
    // `ignore` is the opposite of "collide", so equal values mean that the matrix must change;
    // repeating a call does nothing.
    if (w->LayersCollide(a, b) == ignore) w->SetLayersCollide(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    World* w = CurrentWorld();
    // LayersCollide wraps its indices to 0..31, so without this check layer 33 would answer for
    // layer 1.
    if (!w || !ValidLayer(a) || !ValidLayer(b)) return false;
    return !w->LayersCollide(a, b);
}

Vec3 Physics::gravity() {
    World* w = CurrentWorld();
    return w ? w->gravity : Vec3(0, -9.81f, 0);
}

void Physics::setGravity(const Vec3& g) {
    World* w = CurrentWorld();
    if (!w) {
        Log::Warning(kWhere, "setGravity: no physics module; ignored");
        return;
    }
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    w->gravity = g;
    w->dynamics.setGravity(ToBt(g));  // bodies with gravity off keep none
    for (Rigidbody::Native* b : w->bodies) b->body->activate(true);
}

// Layer names live in the runtime's registry (engine/core/Layers.h), shared with content and cameras.
int Physics::NameToLayer(const std::string& name) {
    return name.empty() ? -1 : Layers::NameToLayer(name);
}

void Physics::SetLayerName(int layer, const std::string& name) {
    if (!ValidLayer(layer)) {
        Log::Warning(kWhere, "SetLayerName: layer " + std::to_string(layer) + " must lie in 0..31; ignored");
        return;
    }
    Layers::SetName(layer, name);
}

std::string Physics::LayerToName(int layer) {
    return Layers::LayerToName(layer);
}

// Names that resolve to no layer add nothing, so an empty or wholly unknown list gives 0, a mask
// that hits nothing. Layers 3 and 5 give 0x28.
uint32_t Physics::GetMask(const std::vector<std::string>& layerNames) {
    uint32_t m = 0;
    for (const std::string& n : layerNames) {
        int l = NameToLayer(n);
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

void Physics::SyncTransforms() {
    // Calls Sync itself, not SyncForQuery, so it runs even if a query has already synced in this
    // phase.
    if (World* w = CurrentWorld()) w->Sync();
}

}  // namespace kv
