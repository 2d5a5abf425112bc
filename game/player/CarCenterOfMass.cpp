#include "game/player/CarCenterOfMass.h"

#include "engine/physics/Physics.h"

void CarCenterOfMass::Start() {
    Apply();
}

void CarCenterOfMass::Apply() {
    kv::Rigidbody* rb = GetComponentInParent<kv::Rigidbody>();
    if (!rb) return;
    kv::Vec3 sum(0);
    int n = 0;
    for (auto& p : points)
        if (kv::SceneObject* o = p.get()) {
            sum += o->transform().position();
            ++n;
        }
    if (n == 0) return;
    kv::Transform& body = rb->transform();
    const kv::Vec3 world = sum / float(n) + body.forward() * centerOffset;
    // The body wants its centre of mass in its own space, not where the car stands in the world.
    rb->automaticCenterOfMass = false;
    rb->setCenterOfMass(body.InverseTransformPoint(world));
}
