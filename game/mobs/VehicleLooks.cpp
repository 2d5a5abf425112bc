/*
 * Adds shadow and light meshes to a vehicle as child objects, and turns a car into a burnt wreck.
 * The materials are looked up by name and shared between vehicles, which is how SetNightGlow
 * reaches lights that are already built. The children's names link the two halves: BurnWreck walks
 * the car's tree and decides by name what to hide, show or char, so a part renamed in one place
 * must be renamed in the other.
 */
#include "game/mobs/VehicleLooks.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/camera/ParticleManager.h"
#include "game/mobs/ExplotionManager.h"

using kv::Color;
using kv::Vec3;

namespace {

// Shader and tint count only when the material is first created. Later calls return the registered
// one as it is, so a glow strength set meanwhile is not reset by the next vehicle.
std::shared_ptr<kv::Material> Named(const char* name, const char* shader, const Color& tint) {
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create(shader, Color::white());
    m->name = name;
    m->SetColor("_TintColor", tint);
    m->setMainTexture(kv::Texture::SoftDot(64));
    kv::Material::RegisterNamed(name, m);
    return m;
}

std::shared_ptr<kv::Material> ShadowMaterial() {
    return Named("vehicle_shadow", "Custom/bend decal", Color(1, 1, 1, 1));
}
std::shared_ptr<kv::Material> GlowMaterial() {
    return Named("vehicle_glow", "Custom/bend glow", Color(1, 1, 1, 0.35f));
}
// Does not go through Named, since lamps are solid boxes that need neither the soft dot texture
// nor a tint.
std::shared_ptr<kv::Material> LampMaterial() {
    const char* name = "vehicle_lamps";
    if (auto m = kv::Material::FindNamed(name)) return m;
    // Unlit: lamps keep their colour in the dark.
    auto m = kv::Material::Create("Custom/bend lm emiss", Color::white());
    m->name = name;
    kv::Material::RegisterNamed(name, m);
    return m;
}

// A flat quad facing `normal` (+z: facing forward, +y: lying on the ground).
void Quad(kv::MeshBuilder& b, const Vec3& c, float sx, float sy, const Color& col, bool flat) {
    static const auto plane = kv::Mesh::Plane(1, 1, 1, 1);  // lies in x-z, facing up
    kv::Mat4 m = glm::translate(kv::Mat4(1.f), c);
    // The quarter turn about x takes the plane's up direction to +z, so an upright quad faces
    // forward and `sy` becomes its height.
    if (!flat) m = m * glm::rotate(kv::Mat4(1.f), glm::radians(90.f), Vec3(1, 0, 0));
    // The scale is multiplied last and so acts first, while the plane still lies in x-z; that is
    // why sx and sy go to x and z in both cases.
    m = m * glm::scale(kv::Mat4(1.f), Vec3(sx, 1, sy));
    b.Add(*plane, m, col);
}

// Searches the whole tree below `root`, starting with `root` itself, and returns null when no
// object has the name.
kv::SceneObject* FindChild(kv::SceneObject* root, const char* name) {
    std::vector<kv::Transform*> todo{&root->transform()};
    while (!todo.empty()) {
        kv::Transform* t = todo.back();
        todo.pop_back();
        if (t->gameObject().name == name) return &t->gameObject();
        for (kv::Transform* c : t->children()) todo.push_back(c);
    }
    return nullptr;
}

kv::SceneObject* Child(kv::Engine& e, kv::SceneObject* root, const char* name) {
    kv::SceneObject* o = e.CreateObject(name, &root->transform());
    o->layer = root->layer;
    return o;
}

}  // namespace

namespace VehicleLooks {

void AddBlobShadow(kv::Engine& e, kv::SceneObject* root, float width, float length, float zOffset) {
    kv::MeshBuilder b;
    // Lifted 4 cm so that it does not flicker against the road surface. It is drawn larger than
    // the vehicle because the soft dot fades toward its edge: a width of 2.5 gives a quad about
    // 3.1 wide.
    Quad(b, {0, 0.04f, zOffset}, width * 1.25f, length * 1.15f, Color(0, 0, 0, 0.6f), true);
    kv::SceneObject* o = Child(e, root, "BlobShadow");
    auto* r = o->AddComponent<kv::MeshRenderer>();
    r->mesh = b.Build("blob_shadow");
    r->setSharedMaterial(ShadowMaterial());
}

// Gathers all lamps into one mesh and all halos into another, so a vehicle needs two renderers
// however many lights it has. With frontZ = 4.32 the beam lies on the road from z = 4.82 to 14.82.
void AddLights(kv::Engine& e, kv::SceneObject* root, const LightsSpec& s) {
    const Color head{1.f, 0.95f, 0.8f}, tail{1.f, 0.08f, 0.05f};
    // Lamp centres sit 0.3 inside each edge: a width of 2.4 puts them at x = -0.9 and 0.9.
    const float hx = s.width * 0.5f - 0.3f;
    kv::MeshBuilder lamps, glow;
    for (float side : {-1.f, 1.f}) {
        if (s.headlights) {
            lamps.AddBox({side * hx, s.headY, s.frontZ + 0.01f}, {0.36f, 0.16f, 0.04f}, head);
            // Quads are double-sided through the material's blend; one faces forward per lamp.
            Quad(glow, {side * hx, s.headY, s.frontZ + 0.08f}, 1.1f, 0.8f, Color(1, 0.9f, 0.7f, 1), false);
        }
        lamps.AddBox({side * hx, s.tailY, s.rearZ - 0.01f}, {0.34f, 0.14f, 0.04f}, tail);
        Quad(glow, {side * hx, s.tailY, s.rearZ - 0.08f}, 0.9f, 0.6f, Color(1, 0.1f, 0.05f, 1), false);
    }
    // The beam on the road ahead.
    if (s.headlights)
        Quad(glow, {0, 0.05f, s.frontZ + 5.5f}, s.width * 1.5f, 10.f, Color(0.55f, 0.5f, 0.38f, 1), true);

    // BurnWreck finds this object and "LampGlow" by these names.
    kv::SceneObject* l = Child(e, root, "Lamps");
    auto* lr = l->AddComponent<kv::MeshRenderer>();
    lr->mesh = lamps.Build(root->name + "_lamps");
    lr->setSharedMaterial(LampMaterial());
    kv::SceneObject* g = Child(e, root, "LampGlow");
    auto* gr = g->AddComponent<kv::MeshRenderer>();
    gr->mesh = glow.Build(root->name + "_glow");
    auto mat = GlowMaterial();
    // Tail halos face +z like the head ones, so a viewer behind the vehicle sees only their backs,
    // which would be culled without this.
    mat->doubleSided = true;
    gr->setSharedMaterial(mat);
}

// Does nothing for a null car. The tree is walked before the burst is created, so the burst is not
// charred with the rest.
void BurnWreck(kv::SceneObject* car) {
    if (!car) return;
    std::vector<kv::Transform*> todo{&car->transform()};
    while (!todo.empty()) {
        kv::Transform* t = todo.back();
        todo.pop_back();
        // Children are queued before the object is switched off or skipped, so parts below a
        // hidden object are still visited.
        for (kv::Transform* c : t->children()) todo.push_back(c);
        kv::SceneObject& o = t->gameObject();
        if (o.name == "Lamps" || o.name == "LampGlow" || o.name == "NitroGFX") o.SetActive(false);
        if (o.name == "SmokeFX") o.SetActive(true);
        // These parts use materials shared with other vehicles, and charring makes no sense for a
        // shadow or for lamps that are already off.
        if (o.name == "Lamps" || o.name == "LampGlow" || o.name == "BlobShadow") continue;
        if (auto* r = o.GetComponent<kv::MeshRenderer>())
            if (kv::Material* m = r->material()) m->setColor(Color(0.16f, 0.14f, 0.13f, 1));
    }
    // A fireball of sparks and debris thrown at once: the save-me window stops the clock at the
    // wreck, and the burst then hangs in the air behind it until the run goes on.
    kv::SceneObject* burst = kv::Engine::Current().CreateObject("WreckBurst", &car->transform());
    burst->transform().setLocalPosition(Vec3(0, 0.9f, 0));
    auto* ps = burst->AddComponent<kv::ParticleSystem>();
    ps->loop = false;
    // With steady emission off, the particles come only from the Emit call below: 60 at once,
    // within the cap of 80.
    ps->setEnableEmission(false);
    ps->shape = kv::ParticleShape::Sphere;
    ps->shapeRadius = 1.4f;
    ps->startSpeed = 5;
    ps->startLifetime = 1.4f;
    ps->startSize = 0.9f;
    ps->startColor = Color(1.f, 0.55f, 0.15f, 1);
    ps->endColor = Color(0.6f, 0.1f, 0.05f, 0);
    ps->gravityModifier = 0.6f;
    ps->maxParticles = 80;
    ps->setSharedMaterial(Named("wreck_burst", "Particles/Additive", Color::white()));
    ps->Emit(60);
    // The walk above has already activated the smoke, so the extra puff goes to a live system.
    if (kv::SceneObject* smoke = FindChild(car, "SmokeFX"))
        if (auto* sp = smoke->GetComponent<kv::ParticleSystem>()) sp->Emit(8);
    // The blast itself comes from the level's explosion pool, when the level has one.
    if (ExplotionManager* em = ExplotionManager::instance())
        em->MissileExplotionInitiation(car->transform().position());
    if (ParticleManager* pm = ParticleManager::instance()) {
        const Vec3 p = car->transform().position();
        // Four sparkles start 1 m above the car's origin, aimed up, to both sides and forward, so
        // the burst reads from different angles.
        for (const Vec3& n : {Vec3(0, 1, 0), Vec3(0.7f, 0.7f, 0), Vec3(-0.7f, 0.7f, 0), Vec3(0, 0.7f, 0.7f)})
            pm->CarHitSparkle(p + Vec3(0, 1, 0), n);
    }
}

// One call changes the halos and beams of the vehicles sharing the material. Only alpha varies;
// their colours are baked into the meshes.
void SetNightGlow(float strength) {
    GlowMaterial()->SetColor("_TintColor", Color(1, 1, 1, strength));
}

}  // namespace VehicleLooks
