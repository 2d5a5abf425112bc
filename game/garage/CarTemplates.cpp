#include "game/garage/CarTemplates.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/garage/AttachNeon.h"
#include "game/garage/AttachSpoiler.h"
#include "game/garage/AttachWheels.h"
#include "game/garage/CarPaintChange.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/VehicleLooks.h"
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

std::shared_ptr<kv::Material> FlameMaterial() {
    const char* name = "nitro_flame";
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create("Custom/bend glow", Color::white());
    m->name = name;
    m->doubleSided = true;
    m->setMainTexture(kv::Texture::SoftDot(64));
    kv::Material::RegisterNamed(name, m);
    return m;
}

// A low body with its nose toward +z, bottom 0.35 above the wheels' contact line: a lower hull
// with dark sills and wheel arches, a cabin with a raked windscreen and side windows, a grille,
// bumpers and mirrors. The lamps are added apart (VehicleLooks) so they can glow.
std::shared_ptr<kv::Mesh> BodyMesh(const CarSpec& s) {
    const Color glass{0.12f, 0.17f, 0.25f}, dark{0.07f, 0.07f, 0.08f}, trim{0.6f, 0.62f, 0.65f};
    const Color shade{s.paint.r * 0.72f, s.paint.g * 0.72f, s.paint.b * 0.72f};
    static const auto unit = kv::Mesh::Box({1, 1, 1});
    kv::MeshBuilder b;
    auto tilted = [&](const Vec3& at, const Vec3& size, float pitchDeg, const Color& c) {
        kv::Mat4 m = glm::translate(kv::Mat4(1.f), at) *
                     glm::rotate(kv::Mat4(1.f), glm::radians(pitchDeg), Vec3(1, 0, 0)) *
                     glm::scale(kv::Mat4(1.f), size);
        b.Add(*unit, m, c);
    };
    const float len = s.sports ? 4.4f : 4.2f, half = len / 2;
    const float hullY = s.sports ? 0.56f : 0.62f, hullH = s.sports ? 0.42f : 0.52f;
    const float top = hullY + hullH / 2;
    // Hull: the painted body over a darker skirt, a bonnet and boot a little lower.
    b.AddBox({0, hullY, 0}, {1.86f, hullH, len}, s.paint);
    b.AddBox({0, hullY - hullH / 2 + 0.06f, 0}, {1.9f, 0.12f, len - 0.5f}, dark);
    b.AddBox({0, top + 0.015f, half - 0.7f}, {1.6f, 0.03f, 1.2f}, shade);  // bonnet seam
    // Wheel arches.
    const float wz = s.sports ? 1.45f : 1.35f;
    for (float x : {-0.93f, 0.93f})
        for (float z : {-wz, wz}) b.AddBox({x, hullY - 0.05f, z}, {0.06f, 0.34f, 0.95f}, dark);
    // Cabin: glass all round under a painted roof.
    const float cabZ = s.sports ? -0.35f : -0.25f, cabLen = s.sports ? 1.9f : 2.2f;
    const float cabH = s.sports ? 0.38f : 0.5f, cabY = top + cabH / 2;
    b.AddBox({0, cabY, cabZ}, {1.56f, cabH, cabLen - 0.5f}, glass);
    b.AddBox({-0.79f, cabY, cabZ}, {0.04f, cabH * 0.7f, cabLen - 0.7f}, glass);
    b.AddBox({0.79f, cabY, cabZ}, {0.04f, cabH * 0.7f, cabLen - 0.7f}, glass);
    b.AddBox({0, cabY, cabZ}, {1.6f, cabH * 0.92f, 0.08f}, s.paint);  // the pillar between the windows
    tilted({0, cabY - 0.02f, cabZ + cabLen / 2 - 0.12f}, {1.5f, cabH * 1.2f, 0.06f},
           -(s.sports ? 58.f : 45.f), glass);
    tilted({0, cabY - 0.02f, cabZ - cabLen / 2 + 0.12f}, {1.5f, cabH * 1.15f, 0.06f}, s.sports ? 55.f : 40.f,
           glass);
    b.AddBox({0, top + cabH + 0.03f, cabZ}, {1.5f, 0.06f, cabLen - 0.6f}, s.paint);
    // Mirrors, grille, bumpers, number plate.
    for (float x : {-0.98f, 0.98f})
        b.AddBox({x, top + 0.1f, cabZ + cabLen / 2 - 0.2f}, {0.14f, 0.1f, 0.16f}, s.paint);
    b.AddBox({0, hullY - 0.02f, half + 0.01f}, {0.8f, 0.16f, 0.03f}, dark);
    b.AddBox({0, 0.4f, half + 0.05f}, {1.8f, 0.16f, 0.14f}, dark);
    b.AddBox({0, 0.4f, -half - 0.05f}, {1.8f, 0.16f, 0.14f}, dark);
    b.AddBox({0, 0.55f, -half - 0.02f}, {0.5f, 0.14f, 0.02f}, {0.95f, 0.92f, 0.7f});
    if (s.sports) {
        b.AddBox({0, top + 0.32f, -half + 0.2f}, {1.8f, 0.06f, 0.38f}, s.paint);  // spoiler
        b.AddBox({-0.7f, top + 0.16f, -half + 0.2f}, {0.08f, 0.3f, 0.2f}, dark);
        b.AddBox({0.7f, top + 0.16f, -half + 0.2f}, {0.08f, 0.3f, 0.2f}, dark);
        b.AddBox({0, top + 0.016f, 0.3f}, {0.3f, 0.02f, len - 0.4f}, trim);  // racing stripe
    }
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

    const float len = s.sports ? 4.4f : 4.2f;
    VehicleLooks::AddBlobShadow(e, root, 1.9f, len);
    VehicleLooks::AddLights(
        e, root,
        {1.86f, len / 2 + 0.02f, -len / 2 - 0.02f, s.sports ? 0.6f : 0.68f, s.sports ? 0.66f : 0.74f, true});

    // Nitro flame out of the twin exhausts, blowing backwards: a hot blue core, soft
    // orange-to-blue particles and a glow on the road behind the car.
    kv::SceneObject* flame = Child(e, root, "NitroGFX", {0, 0.42f, -len / 2 - 0.15f});
    flame->transform().setLocalEulerAngles({0, 180, 0});
    auto* fire = Emitter(flame, {0.45f, 0.7f, 1.f, 0.9f}, 120, 11, 0.22f, 0.5f);
    fire->endColor = {1.f, 0.45f, 0.1f, 0.f};
    fire->setSharedMaterial(FlameMaterial());
    kv::SceneObject* core = Child(e, flame, "Core", {0, 0, 0.5f});
    auto* coreR = core->AddComponent<kv::MeshRenderer>();
    kv::MeshBuilder cone;
    for (float x : {-0.45f, 0.45f}) {
        // Two crossed soft quads per exhaust read as a flame from any side.
        for (float roll : {0.f, 90.f}) {
            static const auto plane = kv::Mesh::Plane(1, 1, 1, 1);
            kv::Mat4 m = glm::translate(kv::Mat4(1.f), Vec3(x, 0, 0.2f)) *
                         glm::rotate(kv::Mat4(1.f), glm::radians(roll), Vec3(0, 0, 1)) *
                         glm::scale(kv::Mat4(1.f), Vec3(0.45f, 1, 1.6f));
            cone.Add(*plane, m, Color(0.5f, 0.75f, 1.f, 1));
        }
    }
    cone.Add(
        *kv::Mesh::Plane(1, 1, 1, 1),
        glm::translate(kv::Mat4(1.f), Vec3(0, -0.38f, 1.2f)) * glm::scale(kv::Mat4(1.f), Vec3(1.8f, 1, 3.5f)),
        Color(0.1f, 0.2f, 0.45f, 1));
    coreR->mesh = cone.Build("nitro_core");
    coreR->setSharedMaterial(FlameMaterial());
    flame->SetActive(false);
    p->nitroGFX = flame;

    // Smoke from under the bonnet once the car is badly damaged.
    kv::SceneObject* smokeFx = Child(e, root, "SmokeFX", {0, 1.0f, 1.4f});
    smokeFx->transform().setLocalEulerAngles({-90, 0, 0});
    auto* smokePs = Emitter(smokeFx, {0.3f, 0.3f, 0.3f, 0.6f}, 20, 2, 1.2f, 0.8f);
    auto smokeMat = kv::Material::Create("Particles/Alpha Blended", Color::white());
    smokeMat->setMainTexture(kv::Texture::SoftDot(64));
    smokePs->setSharedMaterial(smokeMat);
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
