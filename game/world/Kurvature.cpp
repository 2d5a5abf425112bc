/*
 * Reads back the offset and distance given to the shaders, evaluates the bend at this object's
 * depth and writes world transforms to the listed objects. Prepare runs in Start, or in Kurve if
 * that is called first; changing dist or meshScale after Start has no effect.
 */
#include "game/world/Kurvature.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/world/WorldBend.h"

namespace {
// _meshScale at the default dist and meshScale; the bend is the shaders' own there.
constexpr float kReferenceScale = Kurvature::DefaultMeshScale / (Kurvature::DefaultDist / 100);
}  // namespace

void Kurvature::Prepare() {
    float d = dist;
    // The negated test also catches NaN.
    if (!(d > 0)) {
        kv::Log::Warning("Kurvature", gameObject().name + ": dist " + std::to_string(dist) +
                                          " cannot scale the bend; using " + std::to_string(DefaultDist));
        d = DefaultDist;
    }
    _meshScale = meshScale / (d / 100);
    started_ = true;
}

void Kurvature::Start() {
    Prepare();
    Kurve();
}

void Kurvature::Update() {
    Kurve();
}

float Kurvature::BendFactor(float dz) const {
    // With dist 100 and the default meshScale the ratio is 0.01 / 0.005 = 2, which doubles the
    // factor and, through a * a in Kurve, quadruples the displacement.
    return WorldBend::Factor(dz, WorldBend::CurrentDist()) * (_meshScale / kReferenceScale);
}

void Kurvature::Kurve() {
    if (!started_) Prepare();
    kv::Camera* cam = kv::Camera::main();
    if (!cam) return;
    const kv::Transform& self = transform();
    const kv::Vec3 base = self.position();
    const float a = BendFactor(base.z - cam->transform().position().z);
    const kv::Vec4 q = WorldBend::CurrentOffset();
    // Starting from this object's own position keeps the bend from adding up frame after frame.
    const kv::Vec3 placed = base + kv::Vec3(q.x, q.y, q.z) * (a * a);
    const kv::Vec3 euler = self.eulerAngles() + kv::Vec3(q.y, q.x, 0) * (a / 2);
    for (auto& h : kurvedObjects) {
        kv::SceneObject* o = h.get();
        if (!o) continue;
        o->transform().setPosition(placed);
        if (rotation) o->transform().setEulerAngles(euler);
    }
}
