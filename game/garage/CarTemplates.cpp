#include "game/garage/CarTemplates.h"

#include <memory>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/garage/AttachNeon.h"
#include "game/garage/AttachSpoiler.h"
#include "game/garage/AttachWheels.h"
#include "game/garage/CarPaintChange.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/mobs/CollisionLayers.h"
#include "game/player/CarCenterOfMass.h"
#include "game/player/CarCollisions.h"
#include "game/player/CarExtras.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/Smoke.h"
#include "game/player/WheelPhysics.h"

using kv::Color;
using kv::Vec3;

namespace {

struct CarSpec {
    const char* name;
    bool sports;
    Color paint;
    int agility, damageResistance, handling, maxSpeed, acceleration, boostCapacity;
    float turboBurning;
    int price;
    LicensePlateEnum plate;
};

const CarSpec kCars[CarPrefabsContainer::BuiltInCarCount] = {
    {"Rasty", false, {0.62f, 0.28f, 0.16f}, 2, 2, 2, 3, 3, 3, 2.0f, 0, LicensePlateEnum::RASTY},
    {"Omerta", false, {0.08f, 0.08f, 0.1f}, 3, 3, 3, 4, 4, 4, 1.9f, 15000, LicensePlateEnum::OMERTA},
    {"Limo", false, {0.93f, 0.93f, 0.9f}, 3, 5, 3, 5, 4, 4, 1.8f, 25000, LicensePlateEnum::LIMO},
    {"Rhinocer", false, {0.25f, 0.42f, 0.2f}, 2, 8, 2, 5, 5, 5, 1.8f, 40000, LicensePlateEnum::RHINOCER},
    {"Extermo", true, {0.95f, 0.45f, 0.05f}, 6, 4, 5, 7, 7, 6, 1.6f, 60000, LicensePlateEnum::EXTERMO},
    {"Aston Marcin",
     true,
     {0.7f, 0.72f, 0.75f},
     8,
     4,
     7,
     8,
     8,
     7,
     1.5f,
     90000,
     LicensePlateEnum::ASTON_MARCIN},
    {"Korvane GT", true, {0.95f, 0.8f, 0.1f}, 10, 6, 9, 10, 10, 8, 1.4f, 150000, LicensePlateEnum::SWAG},
};

std::shared_ptr<kv::Material> CarMaterial() {
    const char* name = "player_car";
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create("Custom/bend no-lm", Color::white());
    m->name = name;
    kv::Material::RegisterNamed(name, m);
    return m;
}

std::shared_ptr<kv::Material> GlowMaterial(const char* name, const Color& c) {
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create("Unlit/Additive", c);
    m->name = name;
    kv::Material::RegisterNamed(name, m);
    return m;
}

// A low body with its nose toward +z, bottom 0.35 above the wheels' contact line.
std::shared_ptr<kv::Mesh> BodyMesh(const CarSpec& s) {
    const Color glass{0.15f, 0.2f, 0.28f}, light{1.f, 0.95f, 0.75f}, rear{0.8f, 0.05f, 0.05f},
        dark{0.1f, 0.1f, 0.1f};
    kv::MeshBuilder b;
    if (s.sports) {
        b.AddBox({0, 0.58f, 0}, {1.9f, 0.45f, 4.4f}, s.paint);
        b.AddBox({0, 0.95f, -0.45f}, {1.5f, 0.36f, 1.7f}, glass);
        b.AddBox({0, 1.0f, -2.05f}, {1.8f, 0.07f, 0.4f}, s.paint);
        b.AddBox({-0.7f, 0.85f, -2.05f}, {0.08f, 0.3f, 0.2f}, dark);
        b.AddBox({0.7f, 0.85f, -2.05f}, {0.08f, 0.3f, 0.2f}, dark);
        b.AddBox({-0.65f, 0.62f, 2.21f}, {0.4f, 0.1f, 0.02f}, light);
        b.AddBox({0.65f, 0.62f, 2.21f}, {0.4f, 0.1f, 0.02f}, light);
        b.AddBox({0, 0.65f, -2.21f}, {1.6f, 0.1f, 0.02f}, rear);
    } else {
        b.AddBox({0, 0.65f, 0}, {1.8f, 0.6f, 4.2f}, s.paint);
        b.AddBox({0, 1.2f, -0.3f}, {1.6f, 0.5f, 2.0f}, glass);
        b.AddBox({0, 1.47f, -0.3f}, {1.5f, 0.06f, 1.8f}, s.paint);
        b.AddBox({-0.6f, 0.7f, 2.11f}, {0.35f, 0.15f, 0.02f}, light);
        b.AddBox({0.6f, 0.7f, 2.11f}, {0.35f, 0.15f, 0.02f}, light);
        b.AddBox({0, 0.75f, -2.11f}, {1.5f, 0.12f, 0.02f}, rear);
    }
    b.AddBox({0, 0.4f, 2.15f}, {1.7f, 0.15f, 0.15f}, dark);  // bumpers
    b.AddBox({0, 0.4f, -2.15f}, {1.7f, 0.15f, 0.15f}, dark);
    return b.Build(std::string("car_body_") + s.name);
}

kv::SceneObject* Child(kv::Engine& e, kv::SceneObject* parent, const char* name, const Vec3& at) {
    kv::SceneObject* o = e.CreateObject(name, &parent->transform());
    o->layer = CollisionLayers::Car;
    o->transform().setLocalPosition(at);
    return o;
}

kv::ParticleSystem* Emitter(kv::SceneObject* o, const Color& c, float rate, float speed, float life,
                            float size) {
    auto* ps = o->AddComponent<kv::ParticleSystem>();
    ps->startColor = c;
    ps->setEmissionRate(rate);
    ps->startSpeed = speed;
    ps->startLifetime = life;
    ps->startSize = size;
    ps->shapeAngle = 8;
    ps->shapeRadius = 0.15f;
    ps->maxParticles = 200;
    ps->SetSeed(0xf1a3e);
    return ps;
}

kv::SceneObject* BuildCar(kv::Engine& e, int index) {
    const CarSpec& s = kCars[index];
    kv::SceneObject* root = e.CreateTemplate(CarPrefabsContainer::BuiltInCarName(index));
    root->layer = CollisionLayers::Car;
    root->tag = "Player";

    auto* rb = root->AddComponent<kv::Rigidbody>();
    rb->mass = CarTuning::Mass;
    rb->drag = CarTuning::Drag;
    rb->angularDrag = CarTuning::AngularDrag;
    rb->neverSleep = true;
    rb->continuousDetection = true;

    auto* cm = root->AddComponent<CarMovement>();
    cm->set_enabled(false);  // a run switches it on

    auto* p = root->AddComponent<Parametrs>();
    p->menuId = index;
    p->prefabId = index;
    p->name = s.name;
    p->agility = s.agility;
    p->damageResistance = s.damageResistance;
    p->handling = s.handling;
    p->maxSpeed = s.maxSpeed;
    p->acceleration = s.acceleration;
    p->boostCapacity = s.boostCapacity;
    p->turboBurning = s.turboBurning;
    p->price = s.price;
    p->possesion = index == 0;
    p->licensePlate = s.plate;
    p->mainMenuVelocity = 12;

    root->AddComponent<CarCollisions>();
    auto* com = root->AddComponent<CarCenterOfMass>();
    root->AddComponent<CarPaintChange>();
    root->AddComponent<AttachWheels>();
    root->AddComponent<AttachSpoiler>();
    root->AddComponent<AttachNeon>();
    auto* smoke = root->AddComponent<Smoke>();

    kv::SceneObject* body = Child(e, root, "Body", {0, 0, 0});
    auto* mr = body->AddComponent<kv::MeshRenderer>();
    mr->mesh = BodyMesh(s);
    mr->setSharedMaterial(CarMaterial());

    kv::SceneObject* colider = Child(e, root, "Colider", {0, 0, 0});
    auto* box = colider->AddComponent<kv::BoxCollider>();
    box->center = {0, 0.8f, 0};
    box->size = {1.8f, 0.9f, s.sports ? 4.4f : 4.2f};
    p->Colider = colider;

    // The centre of mass sits low, between the axles.
    kv::SceneObject* comPoint = Child(e, root, "CenterOfMass", {0, 0.4f, 0});
    com->points.emplace_back(comPoint);

    const float wx = s.sports ? 0.9f : 0.85f, wz = s.sports ? 1.45f : 1.35f;
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const Vec3 at[4] = {{-wx, 0, wz}, {wx, 0, wz}, {-wx, 0, -wz}, {wx, 0, -wz}};
    auto wheelMesh = kv::VehicleShapes::Wheel(CarTuning::WheelRadius, 0.26f);
    for (int i = 0; i < 4; ++i) {
        kv::SceneObject* w = Child(e, root, names[i], at[i]);
        auto* wp = w->AddComponent<WheelPhysics>();
        wp->wheelRadius = CarTuning::WheelRadius;
        wp->springStrength = CarTuning::WheelSpring;
        wp->damping = CarTuning::WheelDamping;
        wp->maxForce = CarTuning::WheelMaxForce;
        auto* wr = w->AddComponent<kv::MeshRenderer>();
        wr->mesh = wheelMesh;
        wr->setSharedMaterial(CarMaterial());
    }

    // Nitro flame out of the exhaust, blowing backwards.
    kv::SceneObject* flame = Child(e, root, "NitroGFX", {0, 0.5f, -2.35f});
    flame->transform().setLocalEulerAngles({0, 180, 0});
    Emitter(flame, {0.4f, 0.6f, 1.f, 1.f}, 80, 9, 0.2f, 0.45f);
    kv::SceneObject* core = Child(e, flame, "Core", {0, 0, 0.35f});
    auto* coreR = core->AddComponent<kv::MeshRenderer>();
    coreR->mesh = kv::Mesh::Box({0.25f, 0.18f, 0.7f});
    coreR->setSharedMaterial(GlowMaterial("nitro_core", {0.55f, 0.75f, 1.f, 1.f}));
    flame->SetActive(false);
    p->nitroGFX = flame;

    // Smoke from under the bonnet once the car is badly damaged.
    kv::SceneObject* smokeFx = Child(e, root, "SmokeFX", {0, 1.0f, 1.4f});
    smokeFx->transform().setLocalEulerAngles({-90, 0, 0});
    Emitter(smokeFx, {0.3f, 0.3f, 0.3f, 0.6f}, 20, 2, 1.2f, 0.8f);
    smokeFx->SetActive(false);
    smoke->smoke = smokeFx;
    FitCarExtras(e, root, s.sports ? 1.13f : 1.5f);
    return root;
}

// Stands where the wreck lies while the run waits for a continue: no collider, no gravity.
kv::SceneObject* BuildDummy(kv::Engine& e) {
    kv::SceneObject* root = e.CreateTemplate("car_dummy");
    root->layer = CollisionLayers::CarWidmo;
    auto* rb = root->AddComponent<kv::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    rb->mass = CarTuning::Mass;
    auto* cm = root->AddComponent<CarMovement>();
    cm->set_enabled(false);
    return root;
}

}  // namespace

void InstallCarTemplates(kv::Engine& engine) {
    kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(engine);
    for (int i = 0; i < CarPrefabsContainer::BuiltInCarCount; ++i)
        lib.AddBuilder(CarPrefabsContainer::BuiltInCarName(i), [i](kv::Engine& e) { return BuildCar(e, i); });
    lib.AddBuilder("car_dummy", [](kv::Engine& e) { return BuildDummy(e); });
}
