/*
 * Registers named builders with the template library; each one assembles a complete vehicle or
 * effect. A vehicle starts as a kinematic root and gains a mesh, colliders, a shadow and lights,
 * plus the components that drive it. Paint is baked into the mesh colours, so the bodies can share
 * a single white material. The collider tags and sensor handles set here are what the movement and
 * collision code relies on, so they must stay in step with it.
 */
#include "game/mobs/TrafficTemplates.h"

#include <memory>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/mobs/AirBossTemplates.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/MobRegistration.h"
#include "game/mobs/PoliceLights.h"
#include "game/mobs/PoliceMovement.h"
#include "game/mobs/VehicleBodies.h"
#include "game/mobs/VehicleLooks.h"
#include "game/pickups/GenerateChests.h"
#include "game/player/Sensor.h"
#include "game/world/MoveItForward.h"

using kv::Color;
using kv::Vec3;

namespace {

const char* kShader = "Custom/bend no-lm";

// The weak pointer lets the material die with its last user, after which the next call creates a
// new one. The white tint leaves the colours baked into the meshes unchanged.
std::shared_ptr<kv::Material> BodyMaterial() {
    static std::weak_ptr<kv::Material> shared;
    if (auto m = shared.lock()) return m;
    auto m = kv::Material::Create(kShader, Color::white());
    m->name = "Traffic";
    shared = m;
    return m;
}

// The material is set as shared, so a change made to it shows on every body that uses it, not on
// one vehicle.
void AddVisual(kv::SceneObject* o, std::shared_ptr<kv::Mesh> mesh) {
    o->AddComponent<kv::MeshFilter>()->setMesh(std::move(mesh));
    o->AddComponent<kv::MeshRenderer>()->setSharedMaterial(BodyMaterial());
}

using VehicleBodies::AddBox;
using VehicleBodies::AddHitZones;
using VehicleBodies::KinematicRoot;

// A chest thrower on the vehicle's roof, toward its rear.
void AddChestThrower(kv::Engine& e, kv::SceneObject* root, float z, float y, float intervalMin,
                     float intervalMax) {
    // As a child of the root, the thrower moves with the vehicle without a mover of its own.
    kv::SceneObject* o = e.CreateObject("ChestThrower", &root->transform());
    o->transform().setLocalPosition({0, y, z});
    auto* g = o->AddComponent<GenerateChests>();
    g->spawnIntervalMin = intervalMin;
    g->spawnIntervalMax = intervalMax;
}

kv::SceneObject* BuildPlainTruck(kv::Engine& e, const char* name, const Color& cab, const Color& cargo) {
    kv::SceneObject* root = KinematicRoot(e, name);
    root->AddComponent<MoveItForward>();
    kv::MeshBuilder b;
    b.Add(*kv::VehicleShapes::Truck(cab), kv::Mat4(1.f));
    // The cargo box reaches from z = -3.9 to 2.0 and up to y = 3.4. The red strip below sits just
    // behind its rear face, at -3.91.
    b.AddBox({0, 2.05f, -0.95f}, {2.5f, 2.7f, 5.9f}, cargo);
    b.AddBox({0, 0.95f, -3.91f}, {2.2f, 0.15f, 0.02f}, {0.8f, 0.05f, 0.05f});
    AddVisual(root, b.Build(name));
    AddHitZones(e, root, -4.0f, 4.32f, 2.5f, 3.1f, true);
    VehicleLooks::AddBlobShadow(e, root, 2.5f, 8.3f, 0.16f);
    // The rear is given as -3.93 here, not the hit zones' -4.0, so that the tail lamps lie just
    // behind the red strip and are not buried in it.
    VehicleLooks::AddLights(e, root, {2.4f, 4.32f, -3.93f, 0.9f, 0.95f, true});
    // At y = 3.9 the chests start half a metre above the cargo roof.
    AddChestThrower(e, root, -3.2f, 3.9f, 1, 2);
    return root;
}

// A truck without the cargo box and the chest thrower. It has its own mover, which carries along
// any trailer attached as a child.
kv::SceneObject* BuildTractor(kv::Engine& e, const char* name, const Color& cab) {
    kv::SceneObject* root = KinematicRoot(e, name);
    root->AddComponent<MoveItForward>();
    AddVisual(root, kv::VehicleShapes::Truck(cab));
    AddHitZones(e, root, -4.0f, 4.32f, 2.4f, 2.6f, true);
    VehicleLooks::AddBlobShadow(e, root, 2.4f, 8.3f, 0.16f);
    VehicleLooks::AddLights(e, root, {2.4f, 4.32f, -4.0f, 0.9f, 0.8f, true});
    return root;
}

kv::SceneObject* BuildTrailer(kv::Engine& e, const char* name, const Color& box, bool dropping) {
    kv::SceneObject* root = KinematicRoot(e, name);
    // No mover: it rides on its truck as a child object.
    AddVisual(root, kv::VehicleShapes::Trailer(box));
    // No front zone: with its origin 6.5 m behind the tractor, the trailer's nose lies at -6.5 + 5
    // = -1.5 in the tractor's space, ahead of the tractor's tail at -4. A front box would sit
    // inside the tractor's own zones.
    AddHitZones(e, root, -5.0f, 5.0f, 2.5f, 3.3f, false);
    VehicleLooks::AddBlobShadow(e, root, 2.5f, 10.f);
    // With headlights off, the front z and head lamp height passed here have no effect.
    VehicleLooks::AddLights(e, root, {2.5f, 5.0f, -5.02f, 1.0f, 1.0f, false});
    // A dropping trailer sheds its load: chests come off its tail twice as often.
    AddChestThrower(e, root, -4.6f, 3.9f, dropping ? 0.5f : 1.f, dropping ? 1.f : 2.f);
    return root;
}

// Creates a new material on each call, unlike BodyMaterial, because the two halves of the light
// bar need different colours.
std::shared_ptr<kv::Material> LampMaterial(const Color& c) {
    return kv::Material::Create("Unlit/Color", c);
}

// Patrol and pursuit cars share the whole body and differ only in their starting state and
// aggression.
kv::SceneObject* BuildPolice(kv::Engine& e, const char* name, bool pursuit) {
    kv::SceneObject* root = KinematicRoot(e, name);
    root->tag = "PoliceCar";
    auto* pm = root->AddComponent<PoliceMovement>();
    // These two fields are set on the template because PoliceMovement's copy constructor carries
    // them over to its copies. A patrol car keeps the defaults, NONE and EASY.
    if (pursuit) {
        pm->pState = PoliceMovement::PoliceState::PURSUIT;
        pm->Aggression = PoliceMovement::LevelsOfAggression::HARD;
    }
    AddVisual(root, kv::VehicleShapes::PoliceCar());
    VehicleLooks::AddBlobShadow(e, root, 1.8f, 4.4f);
    VehicleLooks::AddLights(e, root, {1.8f, 2.2f, -2.2f, 0.6f, 0.65f, true});
    // The light bar: red and blue halves that take turns.
    auto* lights = root->AddComponent<PoliceLights>();
    for (int side = 0; side < 2; ++side) {
        // Each half is an object of its own, so that PoliceLights can switch one without the
        // other. Red is at x = -0.35 and blue at 0.35; with boxes 0.6 wide that leaves a gap of
        // 0.1 between them.
        kv::SceneObject* lamp = e.CreateObject(side ? "LampBlue" : "LampRed", &root->transform());
        lamp->transform().setLocalPosition({side ? 0.35f : -0.35f, 1.5f, -0.1f});
        kv::MeshBuilder b;
        b.AddBox({0, 0, 0}, {0.6f, 0.16f, 0.3f}, Color::white());
        lamp->AddComponent<kv::MeshFilter>()->setMesh(b.Build(side ? "LampBlue" : "LampRed"));
        lamp->AddComponent<kv::MeshRenderer>()->setSharedMaterial(
            LampMaterial(side ? Color{0.15f, 0.35f, 1.f} : Color{1.f, 0.1f, 0.1f}));
        (side ? lights->blue : lights->red) = lamp;
    }
    // One solid box on the root stands in for the tagged front, side and rear zones of the trucks,
    // so a hit on a police car is recognised by the root's tag and not by the part struck.
    auto* body = root->AddComponent<kv::BoxCollider>();
    body->center = {0, 0.75f, 0};
    body->size = {1.8f, 1.3f, 4.4f};
    const int S = CollisionLayers::Sensor;
    // The main sensor covers z = 2.5 to 12.5, starting 0.3 m ahead of the nose at 2.2. The side
    // sensors cover 1.7 to 3.3 m from the centre line, clear of the body's half width of 0.9, so
    // no volume overlaps the car's own collider.
    struct Spec {
        const char* name;
        Sensor::SensorType type;
        Vec3 center, size;
    } specs[] = {{"SensorMain", Sensor::SensorType::MAIN, {0, 0.8f, 7.5f}, {1.6f, 1.2f, 10.f}},
                 {"SensorLeft", Sensor::SensorType::LEFT, {-2.5f, 0.8f, 0}, {1.6f, 1.2f, 5.f}},
                 {"SensorRight", Sensor::SensorType::RIGHT, {2.5f, 0.8f, 0}, {1.6f, 1.2f, 5.f}}};
    for (const Spec& s : specs) {
        // The sensors are triggers on their own layer: they report overlaps without blocking
        // anything.
        kv::BoxCollider* box = AddBox(e, root, s.name, "Sensor", S, s.center, s.size, true);
        auto* sensor = box->gameObject().AddComponent<Sensor>();
        sensor->myType = s.type;
        // PoliceMovement reaches its sensors through these handles, so each type must be wired to
        // the matching field; swapping left and right would make it judge the wrong lane blocked.
        if (s.type == Sensor::SensorType::MAIN) pm->sensorMain = sensor;
        if (s.type == Sensor::SensorType::LEFT) pm->sensorLeft = sensor;
        if (s.type == Sensor::SensorType::RIGHT) pm->sensorRight = sensor;
    }
    return root;
}

// A short burst of hot sparks thrown along the object's +z (the contact normal).
kv::SceneObject* BuildSpark(kv::Engine& e) {
    kv::SceneObject* root = e.CreateTemplate("HitSpark");
    auto* ps = root->AddComponent<kv::ParticleSystem>();
    // The burst does not loop: 160 sparks per second for 0.15 s give about 24, below the cap of
    // 40, and the last one fades about 0.5 s after the start.
    ps->loop = false;
    ps->duration = 0.15f;
    ps->startLifetime = 0.35f;
    ps->startSpeed = 7;
    ps->startSize = 0.12f;
    ps->startColor = Color{1.f, 0.75f, 0.25f, 1};
    ps->endColor = Color{1.f, 0.3f, 0.05f, 0};
    ps->gravityModifier = 1;
    ps->shapeAngle = 40;
    ps->shapeRadius = 0.1f;
    ps->maxParticles = 40;
    ps->emission.rateOverTime = 160;
    ps->setSharedMaterial(kv::Material::Create("Particles/Additive", Color::white()));
    return root;
}

}  // namespace

namespace TrafficTemplates {

// The string given to AddBuilder is the name a template is looked up by, and each builder gives
// its root the same name. The air bosses are installed from here too, so one call registers them
// all.
void Install(kv::Engine& engine) {
    kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(engine);
    lib.AddBuilder("Truck", [](kv::Engine& e) {
        return BuildPlainTruck(e, "Truck", {0.2f, 0.4f, 0.8f}, {0.9f, 0.9f, 0.88f});
    });
    lib.AddBuilder("TruckGreen", [](kv::Engine& e) {
        return BuildPlainTruck(e, "TruckGreen", {0.15f, 0.55f, 0.25f}, {0.95f, 0.75f, 0.2f});
    });
    lib.AddBuilder("TractorUnit", [](kv::Engine& e) {
        return BuildTractor(e, "TractorUnit", {0.9f, 0.45f, 0.1f});
    });
    lib.AddBuilder("Trailer", [](kv::Engine& e) {
        return BuildTrailer(e, "Trailer", {0.88f, 0.88f, 0.9f}, false);
    });
    lib.AddBuilder("TrailerRed", [](kv::Engine& e) {
        return BuildTrailer(e, "TrailerRed", {0.75f, 0.15f, 0.12f}, false);
    });
    lib.AddBuilder("DroppingTrailer", [](kv::Engine& e) {
        return BuildTrailer(e, "DroppingTrailer", {0.95f, 0.8f, 0.1f}, true);
    });
    lib.AddBuilder("PolicePatrol", [](kv::Engine& e) { return BuildPolice(e, "PolicePatrol", false); });
    lib.AddBuilder("PolicePursuit", [](kv::Engine& e) { return BuildPolice(e, "PolicePursuit", true); });
    lib.AddBuilder("HitSpark", [](kv::Engine& e) { return BuildSpark(e); });
    AirBossTemplates::Install(engine);
}

}  // namespace TrafficTemplates

void InstallTrafficTemplates(kv::Engine& engine) {
    TrafficTemplates::Install(engine);
}
