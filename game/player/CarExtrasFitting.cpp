/*
 * Builds a car's extras in code and hangs them on the car as child objects. Parametrs is both the
 * source of the flame and the place where the shield and the tooth slot are stored for later use.
 */
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/camera/MaterialEffects.h"
#include "game/player/CarExtras.h"
#include "game/player/Parametrs.h"
#include "game/player/ShieldInLevel.h"

namespace {
// Materials are shared by name between cars. The shader and colour count only on the first call
// for a name; later calls get the registered material back unchanged.
std::shared_ptr<kv::Material> Named(const char* name, const char* shader, const kv::Color& c) {
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create(shader, c);
    m->name = name;
    kv::Material::RegisterNamed(name, m);
    return m;
}
}  // namespace

// A car without Parametrs is left untouched. Call this once per car, as each call adds a new set
// of objects.
void FitCarExtras(kv::Engine& e, kv::SceneObject* car, float roofHeight) {
    auto* p = car->GetComponent<Parametrs>();
    if (!p) return;
    if (kv::SceneObject* flame = p->nitroGFX.get()) flame->AddComponent<NitroShacking>();

    // The shield: a faint steady shell and a brighter one whose tint pulses.
    kv::SceneObject* bubble = e.CreateObject("Shield", &car->transform());
    bubble->transform().setLocalPosition({0, 0.8f, 0});
    auto sphere = kv::Mesh::Sphere(0.5f, 24, 16);
    auto* shell = bubble->AddComponent<kv::MeshRenderer>();
    shell->mesh = sphere;
    shell->setSharedMaterial(Named("shield_shell", "Unlit/Additive", {0.1f, 0.35f, 0.55f, 0.5f}));
    kv::SceneObject* glow = e.CreateObject("Pulse", &bubble->transform());
    // Both renderers use the same sphere mesh, and the 4 % larger scale keeps the pulsing surface
    // from coinciding with the shell.
    glow->transform().setLocalScale(kv::Vec3(1.04f));
    auto* pulse = glow->AddComponent<kv::MeshRenderer>();
    pulse->mesh = sphere;
    pulse->setSharedMaterial(Named("shield_pulse", "Unlit/Additive", {0.3f, 0.8f, 1.f, 1.f}));
    glow->AddComponent<MaterialOpacitySin>()->color = 1;
    p->shield = bubble->AddComponent<ShieldInLevel>();

    // A faint stream of dust blowing back at the car from the road ahead.
    kv::SceneObject* wind = e.CreateObject("Wind", &car->transform());
    // Only a starting pose: AttachWind sets the world position and rotation on each update.
    // Particles at speed 30 living 0.6 s travel 18 units, and 8 per second leaves about five
    // alive, far below the limit of 40.
    wind->transform().setLocalPosition({0, 2.2f, 20});
    auto* ps = wind->AddComponent<kv::ParticleSystem>();
    ps->startColor = {0.9f, 0.88f, 0.8f, 0.25f};
    ps->setEmissionRate(8);
    ps->startSpeed = 30;
    ps->startLifetime = 0.6f;
    ps->startSize = 0.05f;
    ps->shape = kv::ParticleShape::Box;
    ps->shapeRadius = 5;
    ps->maxParticles = 40;
    // A fixed seed makes the stream's random sequence repeatable.
    ps->SetSeed(0x5a17);
    car->AddComponent<AttachWind>()->wind = wind;

    kv::SceneObject* slot = e.CreateObject("ToothSlot", &car->transform());
    slot->transform().setLocalPosition({0, roofHeight, -0.6f});
    // The slot starts hidden and empty. Only the slot and the ornament's template are handed to
    // Parametrs; no ornament is created here.
    slot->SetActive(false);
    p->toothON = slot;
    p->toothPrefab = kv::TemplateLibrary::Of(e).Get("car_tooth");
}
