// Rigid bodies, colliders, contacts, triggers and ray casts on Bullet.
//
// The physics world of a scene is the PhysicsModule (an EngineModule) registered with the Engine;
// it is stepped once per fixed step, and contact and trigger callbacks are sent after the step to
// the components of the object that owns the body and of the collider's own object.
//
// Layers: 32, with a collision matrix (Physics::IgnoreLayerCollision). Layer masks are bit sets.
//
// The contract, as game code may rely on it:
//  - Each fixed step: moved transforms are pushed to Bullet (a transform set by code teleports its
//    body, kinematic ones too, with no velocity), MovePosition/MoveRotation targets are applied
//    (a kinematic body then reports velocity = delta / step), the world steps once, the poses of
//    moving bodies are written back to their transforms (world pose), then callbacks run.
//  - Colliders on the body's object and on its descendants (down to the next body) form one
//    compound; each keeps its own object, tag and layer. A collider with no body above it is
//    static (so are the colliders of a disabled Rigidbody). Trigger colliders have no contact
//    response and report overlaps only.
//  - Contacts need a dynamic body on one side; trigger overlaps need a body (kinematic or not) on
//    one side. Callbacks go, per collider pair, to the active and enabled components of the body's
//    object and of the collider's own object. Normals point toward the receiver.
//  - Enter/stay/exit come from comparing this step's pairs with the last step's. A pair whose
//    collider was deactivated or disabled exits at the next step (the other side is told; the
//    inactive side is not); a pair whose collider was destroyed ends without a callback.
//  - Force modes: Force dv = F/m*dt, Acceleration dv = a*dt, Impulse dv = J/m, VelocityChange
//    dv = v; torques alike with the inertia in place of the mass. A force at a point adds the
//    torque (p - centre of mass) x F in the same mode. Angular velocities are in radians/second.
//  - Drag takes drag*dt of the velocity away each step (clamped at zero).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace kv {

class Collider;
class Rigidbody;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit set of frozen axes.
namespace RigidbodyConstraints {
enum : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
}  // namespace RigidbodyConstraints

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};        // points toward the body that receives the event
    float separation = 0;  // <= 0
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback receives. Pointers are valid during the callback only.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the other body, or null for a static collider
    SceneObject* gameObject = nullptr;  // the object of the other collider
    Transform* transform = nullptr;
    Vec3 relativeVelocity{0};  // other minus this, at the first contact point
    std::vector<ContactPoint> contacts;
    int contactCount() const { return int(contacts.size()); }
};

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    SceneObject* gameObject = nullptr;
    Transform* transform = nullptr;
};

class Physics {
  public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr uint32_t DefaultRaycastLayers = 0xfffffffbu;  // all but layer 2 ("Ignore Raycast")
    // Nearest hit along the ray within maxDistance on the given layers; triggers hit unless
    // hitTriggers is false.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e9f,
                        uint32_t layerMask = DefaultRaycastLayers, bool hitTriggers = true);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e9f,
                        uint32_t layerMask = DefaultRaycastLayers, bool hitTriggers = true);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e9f,
                                              uint32_t layerMask = DefaultRaycastLayers);
    // The matrix belongs to the current engine's PhysicsModule: set it after adding the module.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static Vec3 gravity();
    static void setGravity(const Vec3& g);
    // Layer names for content ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI", ...).
    static int NameToLayer(const std::string& name);
    static void SetLayerName(int layer, const std::string& name);
    static std::string LayerToName(int layer);  // "" for an unnamed or invalid layer
    static uint32_t GetMask(const std::vector<std::string>& layerNames);
    // Queries see colliders added or removed at once, and transforms moved by code (and layer or
    // shape changes) as of their first call in each physics step and in each frame's updates.
    // This brings the world up to date now, for a query that must see a later move.
    static void SyncTransforms();
};

class Rigidbody : public Component {
    KV_COMPONENT(Rigidbody)
  public:
    Rigidbody();
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    // Settings (scene/template values).
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool neverSleep = false;  // the player's car
    bool continuousDetection = false;
    uint32_t constraints = RigidbodyConstraints::None;
    // From the object's origin along its axes (not scaled). While automaticCenterOfMass is set it
    // is the volume-weighted centre of the solid colliders, written here once they have joined.
    Vec3 centerOfMassLocal{0};
    bool automaticCenterOfMass = true;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const Vec3& w);
    Vec3 centerOfMass() const { return centerOfMassLocal; }
    void setCenterOfMass(const Vec3& local);
    Vec3 worldCenterOfMass() const;
    Vec3 position() const;
    Quat rotation() const;
    void setMass(float m);
    void setIsKinematic(bool k);
    void setUseGravity(bool g);
    void setConstraints(uint32_t c);
    void setDrag(float d);
    void setAngularDrag(float d);

    void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localF, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localT, ForceMode mode = ForceMode::Force);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    // Kinematic move to a pose at the next physics step; the body reports the velocity it moves at.
    // On a dynamic body it is a teleport at the next step that keeps the velocity.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;
    // Teleports the body (and its object) at once, keeping its velocity.
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal to the physics layer.
    struct Native;
    Native* native() const { return native_; }

  private:
    Native* native_ = nullptr;
    // Velocities set while the body is not in a world, applied when it joins one.
    Vec3 pendingVelocity_{0};
    Vec3 pendingAngularVelocity_{0};
};

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
  public:
    Collider() = default;
    Collider(const Collider& o);
    ~Collider() override;

    // Settings. Changes made through the fields are picked up at the next physics step.
    bool isTrigger = false;
    Vec3 center{0};  // local to the collider's object
    void setIsTrigger(bool t) {
        isTrigger = t;
        ShapeChanged();
    }
    void setCenter(const Vec3& c) {
        center = c;
        ShapeChanged();
    }

    // The body this collider belongs to: on its own object or the nearest ancestor, or null.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct Native;
    Native* native() const { return native_; }

  protected:
    void ShapeChanged();

  private:
    Native* native_ = nullptr;
};

class BoxCollider : public Collider {
    KV_COMPONENT(BoxCollider)
  public:
    Vec3 size{1, 1, 1};
    ColliderShape shape() const override { return ColliderShape::Box; }
    void setSize(const Vec3& s) {
        size = s;
        ShapeChanged();
    }
};

class SphereCollider : public Collider {
    KV_COMPONENT(SphereCollider)
  public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    void setRadius(float r) {
        radius = r;
        ShapeChanged();
    }
};

class CapsuleCollider : public Collider {
    KV_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 = x, 1 = y, 2 = z
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    void setRadius(float r) {
        radius = r;
        ShapeChanged();
    }
    void setHeight(float h) {
        height = h;
        ShapeChanged();
    }
    void setDirection(int d) {
        direction = d;
        ShapeChanged();
    }
};

// The world of the active scene. Created by the app/tests:
// engine.AddModule(std::make_unique<PhysicsModule>()).
class PhysicsModule : public EngineModule {
  public:
    PhysicsModule();
    ~PhysicsModule() override;
    void FixedStep(float dt) override;
    void SceneUnloading(Scene&) override;

    struct World;
    World& world() { return *world_; }
    static PhysicsModule* Current();

  private:
    std::unique_ptr<World> world_;
};

}  // namespace kv
