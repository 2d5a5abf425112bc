/*
 * Builds the physical frame in the vehicle's local space, with z running from rear to front.
 * AddHitZones places its boxes through AddBox, which puts each on a child object because tag and
 * layer belong to the object, not the collider.
 */
#include "game/mobs/VehicleBodies.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/mobs/CollisionLayers.h"

namespace VehicleBodies {

kv::SceneObject* KinematicRoot(kv::Engine& e, const char* name) {
    kv::SceneObject* root = e.CreateTemplate(name);
    root->layer = CollisionLayers::Traffic;
    auto* rb = root->AddComponent<kv::Rigidbody>();
    // A kinematic body is moved by code; collisions and gravity do not push it.
    rb->isKinematic = true;
    rb->useGravity = false;
    rb->mass = 8000;
    return root;
}

kv::BoxCollider* AddBox(kv::Engine& e, kv::SceneObject* parent, const char* name, const char* tag, int layer,
                        const kv::Vec3& center, const kv::Vec3& size, bool trigger) {
    kv::SceneObject* c = e.CreateObject(name, &parent->transform());
    c->tag = tag;
    c->layer = layer;
    auto* box = c->AddComponent<kv::BoxCollider>();
    box->center = center;
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

void AddHitZones(kv::Engine& e, kv::SceneObject* root, float rear, float front, float width, float height,
                 bool withFront) {
    const int L = CollisionLayers::Traffic;
    // Whatever the height, the boxes start 0.5 above the road and end 0.1 above `height`: 3.1
    // gives 0.5 to 3.2.
    const float cy = height * 0.5f + 0.3f;
    const float h = height - 0.4f;
    // Side panels end 1.4 m from each end, 0.4 m short of the end zones. The vehicle must
    // therefore be longer than 2.8 m.
    const float depth = 1.0f, inset = 1.4f;
    const float len = front - rear;
    const float mid = (front + rear) * 0.5f;
    if (withFront)
        AddBox(e, root, "Front", "przod", L, {0, cy, front - depth * 0.5f}, {width - 0.1f, h, depth});
    AddBox(e, root, "Rear", "tyl", L, {0, cy, rear + depth * 0.5f}, {width - 0.1f, h, depth});
    AddBox(e, root, "SideLeft", "bok", L, {-(width * 0.5f - 0.15f), cy, mid}, {0.3f, h, len - 2 * inset});
    AddBox(e, root, "SideRight", "bok", L, {width * 0.5f - 0.15f, cy, mid}, {0.3f, h, len - 2 * inset});
}

}  // namespace VehicleBodies
