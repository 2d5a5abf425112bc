// The career missions' vehicles, built in code: the thief truck (black, with an amber beacon
// and a nitro flame for its escape), Tatiana's pink sports car, the gold-run truck (an armoured
// gold truck that throws chests) and the pursuit police car.
#include <memory>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/GoldRunTruck.h"
#include "game/mobs/MobRegistration.h"
#include "game/mobs/PoliceLights.h"
#include "game/mobs/TatianaMovement.h"
#include "game/mobs/ThiefTruckMovement.h"
#include "game/mobs/VehicleBodies.h"
#include "game/pickups/GenerateChests.h"

using kv::Color;
using kv::Vec3;

namespace {

// Holds the material weakly, so vehicles built while one is alive share it, and it is freed with
// its last owner. The next call after that creates it afresh.
std::shared_ptr<kv::Material> Body() {
    static std::weak_ptr<kv::Material> shared;
    if (auto m = shared.lock()) return m;
    auto m = kv::Material::Create("Custom/bend no-lm", Color::white());
    m->name = "CareerVehicles";
    shared = m;
    return m;
}

// The default material is evaluated at each call that leaves it out, so Body() is asked again
// every time rather than once at start-up.
void Visual(kv::SceneObject* o, std::shared_ptr<kv::Mesh> mesh, std::shared_ptr<kv::Material> mat = Body()) {
    o->AddComponent<kv::MeshFilter>()->setMesh(std::move(mesh));
    o->AddComponent<kv::MeshRenderer>()->setSharedMaterial(std::move(mat));
}

using VehicleBodies::AddBox;
using VehicleBodies::AddHitZones;
using VehicleBodies::KinematicRoot;

// A flashing beacon on the roof: two lamps that take turns.
void Beacon(kv::Engine& e, kv::SceneObject* root, float y, float z, const Color& a, const Color& b) {
    // Reuses the police light component: its red and blue slots simply mean first and second lamp
    // here, whatever colours a and b are.
    auto* lights = root->AddComponent<PoliceLights>();
    lights->period = 0.25f;
    for (int side = 0; side < 2; ++side) {
        // Side 0 sits at x = -0.3 with colour a and fills the red slot; side 1 mirrors it at 0.3
        // with colour b and fills the blue one.
        kv::SceneObject* lamp = e.CreateObject(side ? "BeaconB" : "BeaconA", &root->transform());
        lamp->transform().setLocalPosition({side ? 0.3f : -0.3f, y, z});
        Visual(lamp, kv::Mesh::Box({0.45f, 0.22f, 0.3f}), kv::Material::Create("Unlit/Color", side ? b : a));
        (side ? lights->blue : lights->red) = lamp;
    }
}

kv::SceneObject* BuildThiefTruck(kv::Engine& e) {
    kv::SceneObject* root = KinematicRoot(e, "ThiefTruck");
    auto* t = root->AddComponent<ThiefTruckMovement>();
    // Cab, box and band go into one mesh with their colours given to the builder, so the whole
    // truck draws with the shared white material.
    kv::MeshBuilder b;
    b.Add(*kv::VehicleShapes::Truck({0.08f, 0.08f, 0.1f}), kv::Mat4(1.f));
    // Centred at 2.05 and 2.7 high, the box spans y 0.7 to 3.4, and z -3.9 to 2.0.
    b.AddBox({0, 2.05f, -0.95f}, {2.5f, 2.7f, 5.9f}, {0.22f, 0.22f, 0.25f});
    // 0.04 wider and longer than the box, so the band stands 0.02 proud on each side and its faces
    // don't flicker against the box's.
    b.AddBox({0, 2.05f, -0.95f}, {2.54f, 0.3f, 5.94f}, {0.85f, 0.1f, 0.1f});  // a red band round the box
    Visual(root, b.Build("ThiefTruck"));
    AddHitZones(e, root, -4.0f, 4.32f, 2.5f, 3.1f, true);
    // What it dodges: the car beside it or just ahead.
    AddBox(e, root, "Dodge", "Sensor", CollisionLayers::Sensor, {0, 1.2f, 6}, {4.2f, 2.f, 20.f}, true);
    Beacon(e, root, 3.55f, 2.6f, {1.f, 0.6f, 0.05f}, {1.f, 0.9f, 0.2f});
    kv::SceneObject* flame = e.CreateObject("Nitro", &root->transform());
    flame->transform().setLocalPosition({0, 0.8f, -4.3f});
    // Turned half round so that the flame shoots out backwards, away from the truck's +z heading.
    flame->transform().setLocalEulerAngles({0, 180, 0});
    auto* ps = flame->AddComponent<kv::ParticleSystem>();
    ps->startLifetime = 0.3f;
    ps->startSpeed = 12;
    ps->startSize = 0.5f;
    ps->startColor = Color{0.4f, 0.6f, 1.f, 1};
    ps->endColor = Color{0.2f, 0.3f, 1.f, 0};
    ps->shapeAngle = 12;
    // At 120 particles a second living 0.3 s, about 36 exist at once, well under this cap.
    ps->maxParticles = 80;
    ps->emission.rateOverTime = 120;
    ps->setSharedMaterial(kv::Material::Create("Particles/Additive", Color::white()));
    // Stays off until EscapeAccelerationCorutine switches it on through nitroObject, which must
    // therefore be set.
    flame->SetActive(false);
    t->nitroObject = flame;
    return root;
}

kv::SceneObject* BuildTatiana(kv::Engine& e) {
    kv::SceneObject* root = KinematicRoot(e, "Tatiana");
    root->AddComponent<TatianaMovement>();
    kv::SceneObject* body = e.CreateObject("Body", &root->transform());
    // The scale is on a child that holds just the visual, so the root and the hit zones added to
    // it keep their own sizes.
    body->transform().setLocalScale(Vec3(1.05f));
    Visual(body, kv::VehicleShapes::SportsCar({0.95f, 0.25f, 0.65f}));
    AddHitZones(e, root, -2.2f, 2.2f, 1.9f, 1.2f, false);
    // A much shorter sensor than the thief truck's: 9 long and centred 2 ahead, against 20 long
    // and centred 6 ahead.
    AddBox(e, root, "Dodge", "Sensor", CollisionLayers::Sensor, {0, 0.8f, 2}, {3.6f, 1.6f, 9.f}, true);
    Beacon(e, root, 1.45f, -0.3f, {1.f, 0.3f, 0.8f}, {1.f, 1.f, 1.f});
    return root;
}

kv::SceneObject* BuildGoldRunTruck(kv::Engine& e) {
    kv::SceneObject* root = KinematicRoot(e, "GoldRunTruck");
    root->AddComponent<GoldRunTruck>();
    kv::MeshBuilder b;
    b.Add(*kv::VehicleShapes::Truck({0.85f, 0.65f, 0.1f}), kv::Mat4(1.f));
    const Color gold{1.f, 0.8f, 0.15f}, plate{0.55f, 0.45f, 0.3f};
    b.AddBox({0, 2.1f, -0.95f}, {2.6f, 2.9f, 5.9f}, plate);
    // Three gold bands, each 0.02 proud of the plate for the same reason as the thief truck's
    // band.
    for (float y : {1.3f, 2.1f, 2.9f}) b.AddBox({0, y, -0.95f}, {2.64f, 0.18f, 5.94f}, gold);
    // The plate ends at z = -3.90 and the bands at -3.92; the door reaches -3.945, so it covers
    // the middle band instead of being cut by it.
    b.AddBox({0, 2.1f, -3.92f}, {1.2f, 1.2f, 0.05f}, gold);  // the vault door at the back
    Visual(root, b.Build("GoldRunTruck"));
    AddHitZones(e, root, -4.0f, 4.32f, 2.6f, 3.3f, true);
    Beacon(e, root, 3.75f, 2.6f, {1.f, 0.75f, 0.1f}, {1.f, 0.95f, 0.5f});
    // It sheds chests as it goes: obstacles, or gold while it can be caught.
    kv::SceneObject* thrower = e.CreateObject("ChestThrower", &root->transform());
    // Just above the box, whose top is at 2.1 + 1.45 = 3.55, and half a metre in from its rear
    // edge.
    thrower->transform().setLocalPosition({0, 3.9f, -3.4f});
    auto* g = thrower->AddComponent<GenerateChests>();
    g->chestGenType = ChestManager::ChestGenerationType::GOLDRUN;
    g->spawnIntervalMin = 0.8f;
    g->spawnIntervalMax = 1.6f;
    return root;
}

}  // namespace

// Registers the builders by name. The lambdas capture nothing and are handed the engine when
// called, so no reference to it is kept here.
void InstallCareerTemplates(kv::Engine& engine) {
    kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(engine);
    lib.AddBuilder("ThiefTruck", [](kv::Engine& e) { return BuildThiefTruck(e); });
    lib.AddBuilder("Tatiana", [](kv::Engine& e) { return BuildTatiana(e); });
    lib.AddBuilder("GoldRunTruck", [](kv::Engine& e) { return BuildGoldRunTruck(e); });
}
