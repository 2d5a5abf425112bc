#include "game/garage/CarTemplates.h"

#include <algorithm>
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
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "game/garage/AttachNeon.h"
#include "game/garage/AttachSpoiler.h"
#include "game/garage/AttachWheels.h"
#include "game/garage/CarPaintChange.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/PaintMaterials.h"
#include "game/garage/itemsParamters.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/VehicleLooks.h"
#include "game/pickups/LicensePlate.h"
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

// Body dimensions of one car: its silhouette.
struct Shape {
    // Full sizes, not half extents: the nose lies at length / 2 and the sides at width / 2 from
    // the car's middle.
    float length, width, height;  // the lower body
    // The cabin stands on top of the lower body. cabinZ is the offset of its centre from the car's
    // middle, so the negative values move it toward the tail.
    float cabinLength, cabinZ, cabinHeight, cabinWidth;
    // Only compared with zero, to choose whether the block is added; 0.1 and 0.15 give a block of
    // the same size.
    float noseDrop;  // a sloped bonnet block in front of the cabin
};

// The garage figures of one car, which BuildCar copies field by field into the car's Parametrs.
struct CarSpec {
    const char* name;
    // Adds side skirts, swaps the two tail lamps for one wide bar and shifts the lamp placement
    // given to VehicleLooks.
    bool sports;
    Color paint;
    int agility, damageResistance, handling, maxSpeed, acceleration, boostCapacity;
    float turboBurning;
    // Zero for the first car, the one BuildCar marks as owned from the start.
    int price;
    LicensePlateEnum plate;
};

// The row number serves as list index, menuId and prefabId at once, so the rows must stay in step
// with kShapes and BuiltInCarName. Too many rows fail to compile, but a missing one compiles as a
// zeroed row whose null name would break the mesh names.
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

// One silhouette per car, in garage order: a boxy hatch, a long saloon, a stretched limo, a tall
// armoured truck, a wedge, a grand tourer and a low supercar.
const Shape kShapes[CarPrefabsContainer::BuiltInCarCount] = {
    {3.9f, 1.75f, 0.6f, 1.9f, -0.4f, 0.55f, 1.55f, 0.f},
    {4.5f, 1.8f, 0.55f, 2.0f, -0.2f, 0.5f, 1.6f, 0.1f},
    {5.4f, 1.8f, 0.55f, 3.2f, -0.3f, 0.45f, 1.6f, 0.1f},
    {4.3f, 2.0f, 0.8f, 2.2f, -0.5f, 0.65f, 1.85f, 0.f},
    {4.4f, 1.9f, 0.42f, 1.4f, -0.7f, 0.34f, 1.4f, 0.15f},
    {4.6f, 1.9f, 0.45f, 1.8f, -0.5f, 0.38f, 1.5f, 0.12f},
    {4.5f, 2.0f, 0.38f, 1.5f, -0.45f, 0.3f, 1.45f, 0.12f},
};

// Finds the material by name before creating it, so the parts of all cars share one instance. It
// is white so that the vertex colours of the trim, wheels and hat show unchanged.
std::shared_ptr<kv::Material> CarMaterial() {
    const char* name = "player_car";
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create("Custom/bend no-lm", Color::white());
    m->name = name;
    kv::Material::RegisterNamed(name, m);
    return m;
}

// Found or created by name in the same way, and shared by the flame's particles and its solid
// core. It is double-sided because the core is made of flat quads that can be seen from either
// face.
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

// The painted shell, nose toward +z, bottom 0.35 above the wheels' contact line. White vertex
// colours: the paint's material gives the colour.
std::shared_ptr<kv::Mesh> BodyMesh(int index) {
    // The index is not checked here; it must lie in 0 to BuiltInCarCount - 1, as the builders
    // guarantee.
    const Shape& h = kShapes[index];
    const CarSpec& s = kCars[index];
    const Color w = Color::white();
    // The same 0.35 is used in TrimMesh, FitParts and the roof height in BuildCar. Changing it
    // here alone would leave glass, spoilers and hat floating or sunk. For the first car the top
    // is 0.35 + 0.6 = 0.95.
    const float base = 0.35f, top = base + h.height;
    kv::MeshBuilder b;
    // A box is given by its centre and full size, hence the half height: 0.35 + 0.3 = 0.65 for the
    // first car, spanning 0.35 to 0.95.
    b.AddBox({0, base + h.height / 2, 0}, {h.width, h.height, h.length}, w);
    // Cabin roof over the glass.
    b.AddBox({0, top + h.cabinHeight + 0.03f, h.cabinZ}, {h.cabinWidth - 0.1f, 0.06f, h.cabinLength - 0.2f},
             w);
    // The centre lies 0.5 ahead of the glass and the block is 0.9 long, so it starts 0.05 in front
    // of the cabin. For the limo the centre is -0.3 + 1.6 + 0.5 = 1.8, and the block ends at 2.25,
    // short of the nose at 2.7.
    if (h.noseDrop > 0)  // a raised wedge of bonnet ahead of the glass
        b.AddBox({0, top + 0.04f, h.cabinZ + h.cabinLength / 2 + 0.5f}, {h.width - 0.3f, 0.08f, 0.9f}, w);
    if (s.sports) {  // side skirts and wide arches
        // Each skirt overlaps the body by 0.01 and sticks out 0.07, so no gap opens between them.
        b.AddBox({-h.width / 2 - 0.03f, base + 0.12f, 0}, {0.08f, 0.2f, h.length * 0.6f}, w);
        b.AddBox({h.width / 2 + 0.03f, base + 0.12f, 0}, {0.08f, 0.2f, h.length * 0.6f}, w);
    }
    return b.Build(std::string("car_body_") + s.name);
}

// Glass, lights, grille and bumpers: everything the paint does not touch.
std::shared_ptr<kv::Mesh> TrimMesh(int index) {
    const Shape& h = kShapes[index];
    const CarSpec& s = kCars[index];
    const Color glass{0.15f, 0.2f, 0.28f}, light{1.f, 0.95f, 0.75f}, rear{0.8f, 0.05f, 0.05f},
        dark{0.1f, 0.1f, 0.1f};
    // L is half the length here: the nose is at +L and the tail at -L.
    const float base = 0.35f, top = base + h.height, L = h.length / 2;
    kv::MeshBuilder b;
    // The glass ends at top + cabinHeight, exactly where the roof panel of BodyMesh begins, so a
    // new cabin height moves both together.
    b.AddBox({0, top + h.cabinHeight / 2, h.cabinZ}, {h.cabinWidth, h.cabinHeight, h.cabinLength}, glass);
    // Lamps sit at 60% of the body's height, which is 0.35 + 0.36 = 0.71 on the first car.
    const float ly = base + h.height * 0.6f;
    // The lamp is 0.03 deep and centred 0.01 beyond the nose, so its face stands 0.025 proud of
    // the body. Flush faces would flicker against the paint.
    b.AddBox({-h.width * 0.33f, ly, L + 0.01f}, {h.width * 0.22f, 0.12f, 0.03f}, light);
    b.AddBox({h.width * 0.33f, ly, L + 0.01f}, {h.width * 0.22f, 0.12f, 0.03f}, light);
    b.AddBox({0, ly - 0.12f, L + 0.01f}, {h.width * 0.3f, 0.1f, 0.03f}, dark);  // grille
    if (s.sports)
        b.AddBox({0, ly, -L - 0.01f}, {h.width * 0.85f, 0.08f, 0.03f}, rear);
    else {
        b.AddBox({-h.width * 0.36f, ly, -L - 0.01f}, {h.width * 0.18f, 0.14f, 0.03f}, rear);
        b.AddBox({h.width * 0.36f, ly, -L - 0.01f}, {h.width * 0.18f, 0.14f, 0.03f}, rear);
    }
    // The bumper height is fixed rather than taken from the shape, because the licence plates and
    // front spoilers are placed at fixed heights to match. Their outer face reaches L + 0.125.
    b.AddBox({0, 0.4f, L + 0.05f}, {h.width - 0.1f, 0.15f, 0.15f}, dark);  // bumpers
    b.AddBox({0, 0.4f, -L - 0.05f}, {h.width - 0.1f, 0.15f, 0.15f}, dark);
    return b.Build(std::string("car_trim_") + s.name);
}

// Creates an object under the parent and puts it on the car layer. The position is relative to the
// parent, which matters for children of turned objects such as the flame and the rear plate.
kv::SceneObject* Child(kv::Engine& e, kv::SceneObject* parent, const char* name, const Vec3& at) {
    kv::SceneObject* o = e.CreateObject(name, &parent->transform());
    o->layer = CollisionLayers::Car;
    o->transform().setLocalPosition(at);
    return o;
}

// Sets up a narrow cone of particles. The material, the end colour and the direction are left to
// the caller, who aims the emitter by turning its object.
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
    // A fixed seed makes the random sequence repeatable from one build to the next.
    ps->SetSeed(0xf1a3e);
    return ps;
}

// Makes an object the garage can sell: name is the object's name in the hierarchy, while label is
// the text kept in the item. It has no mesh yet, which is all a bare entry needs.
kv::SceneObject* Part(kv::Engine& e, kv::SceneObject* parent, const std::string& name, const char* label,
                      int price, bool owned) {
    kv::SceneObject* o = Child(e, parent, name.c_str(), {0, 0, 0});
    auto* item = o->AddComponent<itemsParamters>();
    item->name = label;
    item->price = price;
    item->possesion = owned;
    return o;
}

// Gives the object a renderer with the common car material; a caller that wants another surface
// replaces it afterwards, as the licence plates do.
void AddShape(kv::SceneObject* o, const std::shared_ptr<kv::Mesh>& mesh) {
    auto* r = o->AddComponent<kv::MeshRenderer>();
    r->mesh = mesh;
    r->setSharedMaterial(CarMaterial());
}

// Spoilers of each kind (0 bare) and the neon glow, sized to the car's body.
void FitParts(kv::Engine& e, kv::SceneObject* root, int index, CarPaintChange* paint, AttachSpoiler* spoiler,
              AttachNeon* neon) {
    const Shape& h = kShapes[index];
    // L is half the length but W is the full width, so the side edges are at W / 2 and the ends at
    // L.
    const float top = 0.35f + h.height, L = h.length / 2, W = h.width;
    const Color w = Color::white();
    // Part prices grow with the car: the step is 1000 for the first car and 4000 for the seventh,
    // so a Twin Deck costs 7000 on one and 28000 on the other.
    const int step = 1000 + 500 * index;

    // The bare entry comes first, free and owned, so a spoiler's list index equals the number in
    // its object name. Later kinds must be added in that same order.
    spoiler->rearSpoilers.emplace_back(Part(e, root, "RearSpoiler0", "Bare", 0, true));
    {
        kv::MeshBuilder b;
        b.AddBox({0, top + 0.05f, -L + 0.2f}, {W - 0.2f, 0.1f, 0.35f}, w);
        kv::SceneObject* o = Part(e, root, "RearSpoiler1", "Ducktail", 2 * step, false);
        AddShape(o, b.Build("spoiler_ducktail"));
        spoiler->rearSpoilers.emplace_back(o);
    }
    {
        kv::MeshBuilder b;
        // The blade's underside is at top + 0.39 and the struts rise from the body to top + 0.4,
        // so they meet with a slight overlap.
        b.AddBox({0, top + 0.42f, -L + 0.2f}, {W, 0.06f, 0.45f}, w);
        b.AddBox({-W * 0.3f, top + 0.2f, -L + 0.2f}, {0.07f, 0.4f, 0.15f}, w);
        b.AddBox({W * 0.3f, top + 0.2f, -L + 0.2f}, {0.07f, 0.4f, 0.15f}, w);
        kv::SceneObject* o = Part(e, root, "RearSpoiler2", "GT Wing", 4 * step, false);
        AddShape(o, b.Build("spoiler_gt_wing"));
        spoiler->rearSpoilers.emplace_back(o);
    }
    {
        kv::MeshBuilder b;
        // Two blades at 0.3 and 0.5 above the body are held by end plates that reach from the body
        // to 0.5, touching both.
        b.AddBox({0, top + 0.3f, -L + 0.15f}, {W + 0.1f, 0.05f, 0.35f}, w);
        b.AddBox({0, top + 0.5f, -L + 0.25f}, {W + 0.1f, 0.05f, 0.3f}, w);
        b.AddBox({-W / 2, top + 0.25f, -L + 0.2f}, {0.05f, 0.5f, 0.5f}, w);
        b.AddBox({W / 2, top + 0.25f, -L + 0.2f}, {0.05f, 0.5f, 0.5f}, w);
        kv::SceneObject* o = Part(e, root, "RearSpoiler3", "Twin Deck", 7 * step, false);
        AddShape(o, b.Build("spoiler_twin_deck"));
        spoiler->rearSpoilers.emplace_back(o);
    }
    spoiler->frontSpoilers.emplace_back(Part(e, root, "FrontSpoiler0", "Bare", 0, true));
    {
        kv::MeshBuilder b;
        // The lip's upper face is at 0.33, just inside the bumper that starts at 0.325, so it
        // appears attached to it.
        b.AddBox({0, 0.3f, L + 0.12f}, {W - 0.1f, 0.06f, 0.25f}, w);
        kv::SceneObject* o = Part(e, root, "FrontSpoiler1", "Street Lip", step, false);
        AddShape(o, b.Build("spoiler_lip"));
        spoiler->frontSpoilers.emplace_back(o);
    }
    {
        kv::MeshBuilder b;
        b.AddBox({0, 0.27f, L + 0.22f}, {W + 0.15f, 0.05f, 0.45f}, w);
        b.AddBox({-W / 2 - 0.05f, 0.37f, L + 0.1f}, {0.05f, 0.22f, 0.4f}, w);
        b.AddBox({W / 2 + 0.05f, 0.37f, L + 0.1f}, {0.05f, 0.22f, 0.4f}, w);
        kv::SceneObject* o = Part(e, root, "FrontSpoiler2", "Race Splitter", 3 * step, false);
        AddShape(o, b.Build("spoiler_splitter"));
        spoiler->frontSpoilers.emplace_back(o);
    }
    // Every car starts with the bare look, since only entry 0 of each list is active.
    for (auto* l : {&spoiler->rearSpoilers, &spoiler->frontSpoilers})
        for (size_t i = 0; i < l->size(); ++i) {
            (*l)[i]->SetActive(i == 0);
            // Entry 0 has no renderer and so nothing to paint; the others are registered even
            // while hidden.
            if (i > 0) paint->objectsToPaint_spoilers.push_back((*l)[i]);
        }

    // Plates front and rear: a white plate with the chosen plate's text on it.
    auto* plates = root->AddComponent<LicensePlate>();
    for (int side = 0; side < 2; ++side) {
        // The plate is 0.02 thick, so its back at L + 0.12 just dips into the bumper face at L +
        // 0.125 and its front stays clear.
        const float z = side == 0 ? L + 0.13f : -L - 0.13f;
        kv::SceneObject* plate = Child(e, root, side == 0 ? "PlateFront" : "PlateRear", {0, 0.42f, z});
        // The rear plate gets a half turn so that its local +z points away from the car, which
        // lets both sides use the same label offset.
        plate->transform().setLocalEulerAngles({0, side == 0 ? 0.f : 180.f, 0});
        AddShape(plate, kv::Mesh::Box({0.52f, 0.13f, 0.02f}));
        // Replaces the car material that AddShape has just set, so the plate keeps its own surface
        // whatever paint the body wears.
        plate->GetComponent<kv::MeshRenderer>()->setSharedMaterial(
            PaintMaterials::Surface("licence_plate", {0.95f, 0.93f, 0.85f, 1}, 1.f));
        // The plate's face is 0.01 from its centre, so the text hovers 0.005 in front of it
        // instead of being buried.
        kv::SceneObject* label = Child(e, plate, "Text", {0, 0, 0.015f});
        label->transform().setLocalEulerAngles({0, 180, 0});
        auto* t = label->AddComponent<kv::TextMesh>();
        t->setCharacterSize(0.09f);
        t->setAnchor(kv::TextAnchor::MiddleCenter);
        t->setAlignment(kv::TextAlignment::Center);
        t->setColor({0.05f, 0.08f, 0.25f, 1});
        plates->licensePlates.emplace_back(plate);
    }

    // A thin slab under the car that shows 0.3 beyond each side and 0.2 beyond each end. It starts
    // hidden, and the attacher gets it twice: as the object to switch and as one to paint.
    kv::SceneObject* glow = Child(e, root, "Neon", {0, 0.05f, 0});
    AddShape(glow, kv::Mesh::Box({W + 0.6f, 0.01f, h.length + 0.4f}));
    glow->SetActive(false);
    neon->neon = glow;
    neon->objectsToPaint.emplace_back(glow);
}

// Assembles one complete car. Components on the root come first, then the children, whose objects
// are entered in those components as they are made.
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
    // A fast body tested only at its end positions could pass through a thin obstacle within one
    // step.
    rb->continuousDetection = true;

    auto* cm = root->AddComponent<CarMovement>();
    cm->set_enabled(false);  // a run switches it on

    auto* p = root->AddComponent<Parametrs>();
    // Both ids equal the index, matching the paint lists in CarpaintsContainers: menuId selects
    // the list and prefabId forms the stored ownership keys.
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
    // Only the first car is owned in the template, so there is something to drive before any
    // purchase.
    p->possesion = index == 0;
    p->licensePlate = s.plate;
    p->mainMenuVelocity = 12;

    root->AddComponent<CarCollisions>();
    auto* com = root->AddComponent<CarCenterOfMass>();
    auto* paint = root->AddComponent<CarPaintChange>();
    auto* wheels = root->AddComponent<AttachWheels>();
    auto* spoiler = root->AddComponent<AttachSpoiler>();
    auto* neon = root->AddComponent<AttachNeon>();
    auto* smoke = root->AddComponent<Smoke>();

    kv::SceneObject* body = Child(e, root, "Body", {0, 0, 0});
    auto* mr = body->AddComponent<kv::MeshRenderer>();
    mr->mesh = BodyMesh(index);
    // Body and trim begin with the same material. The trim takes its colours from its vertices,
    // while the body is plain white until a paint is applied.
    mr->setSharedMaterial(CarMaterial());
    kv::SceneObject* trim = Child(e, root, "Trim", {0, 0, 0});
    auto* tr = trim->AddComponent<kv::MeshRenderer>();
    tr->mesh = TrimMesh(index);
    tr->setSharedMaterial(CarMaterial());
    paint->objectsToPaint_main.emplace_back(body);
    // Needs the paint, spoiler and neon components to exist already, since it writes straight into
    // their lists.
    FitParts(e, root, index, paint, spoiler, neon);

    kv::SceneObject* colider = Child(e, root, "Colider", {0, 0, 0});
    auto* box = colider->AddComponent<kv::BoxCollider>();
    // Centre 0.8 with height 0.9 puts the underside at 0.35, level with the body's and above the
    // 0.33 wheel radius.
    box->center = {0, 0.8f, 0};
    // The width is the same for every car and the length is capped: the 5.4 limo collides as 4.6,
    // while the first car keeps its 3.9.
    box->size = {1.8f, 0.9f, std::min(kShapes[index].length, 4.6f)};
    p->Colider = colider;

    // The centre of mass sits low, between the axles.
    kv::SceneObject* comPoint = Child(e, root, "CenterOfMass", {0, 0.4f, 0});
    com->points.emplace_back(comPoint);

    // Wheels are inset from the sides by 0.05 and from the ends by 0.75. The first car gets wx =
    // 0.825 and wz = 1.2.
    const float wx = kShapes[index].width / 2 - 0.05f, wz = kShapes[index].length / 2 - 0.75f;
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    // Same order as the names: front left, front right, rear left, rear right, with the front at
    // +z.
    const Vec3 at[4] = {{-wx, 0, wz}, {wx, 0, wz}, {-wx, 0, -wz}, {wx, 0, -wz}};
    // One mesh serves all four wheels. It takes the radius that is also given to WheelPhysics, so
    // the drawn wheel matches the simulated one.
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
        wheels->wheelAnchors.emplace_back(w);
    }

    // Lamps and shadow follow this car's own shape.
    const float len = kShapes[index].length, width = kShapes[index].width;
    VehicleLooks::AddBlobShadow(e, root, width + 0.05f, len);
    VehicleLooks::AddLights(
        e, root,
        {width, len / 2 + 0.02f, -len / 2 - 0.02f, s.sports ? 0.6f : 0.68f, s.sports ? 0.66f : 0.74f, true});

    // Nitro flame out of the twin exhausts, blowing backwards: a hot blue core, soft
    // orange-to-blue particles and a glow on the road behind the car.
    kv::SceneObject* flame = Child(e, root, "NitroGFX", {0, 0.42f, -len / 2 - 0.15f});
    // The half turn points the flame's +z backwards, so positive z offsets of its children lead
    // away from the car.
    flame->transform().setLocalEulerAngles({0, 180, 0});
    // At 120 particles a second living 0.22 seconds, about 26 are alive at once, far below the cap
    // of 200. At speed 11 they travel some 2.4 behind the exhaust.
    auto* fire = Emitter(flame, {0.45f, 0.7f, 1.f, 0.9f}, 120, 11, 0.22f, 0.5f);
    fire->endColor = {1.f, 0.45f, 0.1f, 0.f};
    fire->setSharedMaterial(FlameMaterial());
    kv::SceneObject* core = Child(e, flame, "Core", {0, 0, 0.5f});
    auto* coreR = core->AddComponent<kv::MeshRenderer>();
    kv::MeshBuilder cone;
    for (float x : {-0.45f, 0.45f}) {
        // Two crossed soft quads per exhaust read as a flame from any side.
        for (float roll : {0.f, 90.f}) {
            // Built on first use and then reused for each exhaust quad of every car.
            static const auto plane = kv::Mesh::Plane(1, 1, 1, 1);
            // The matrices apply from right to left: the quad is stretched, then rolled about its
            // long axis, then moved to its exhaust. Moving before rolling would swing it around
            // the car's centre line instead.
            kv::Mat4 m = glm::translate(kv::Mat4(1.f), Vec3(x, 0, 0.2f)) *
                         glm::rotate(kv::Mat4(1.f), glm::radians(roll), Vec3(0, 0, 1)) *
                         glm::scale(kv::Mat4(1.f), Vec3(0.45f, 1, 1.6f));
            cone.Add(*plane, m, Color(0.5f, 0.75f, 1.f, 1));
        }
    }
    // The glow lies flat near the ground: the flame is at 0.42 and this is 0.38 lower, so it ends
    // up at 0.04 in the car's coordinates.
    cone.Add(
        *kv::Mesh::Plane(1, 1, 1, 1),
        glm::translate(kv::Mat4(1.f), Vec3(0, -0.38f, 1.2f)) * glm::scale(kv::Mat4(1.f), Vec3(1.8f, 1, 3.5f)),
        Color(0.1f, 0.2f, 0.45f, 1));
    coreR->mesh = cone.Build("nitro_core");
    coreR->setSharedMaterial(FlameMaterial());
    // Off in the template; Parametrs keeps the reference through which it can be switched on.
    flame->SetActive(false);
    p->nitroGFX = flame;

    // Smoke from under the bonnet once the car is badly damaged.
    kv::SceneObject* smokeFx = Child(e, root, "SmokeFX", {0, 1.0f, 1.4f});
    // Tilts the emitter's +z straight up, so the smoke rises.
    smokeFx->transform().setLocalEulerAngles({-90, 0, 0});
    auto* smokePs = Emitter(smokeFx, {0.3f, 0.3f, 0.3f, 0.6f}, 20, 2, 1.2f, 0.8f);
    // Alpha blending lets the grey smoke darken what is behind it, which the glowing flame
    // material is not meant for. It is not registered by name, so each built car gets its own.
    auto smokeMat = kv::Material::Create("Particles/Alpha Blended", Color::white());
    smokeMat->setMainTexture(kv::Texture::SoftDot(64));
    smokePs->setSharedMaterial(smokeMat);
    smokeFx->SetActive(false);
    smoke->smoke = smokeFx;
    const Shape& h = kShapes[index];
    // The last 0.06 is the thickness of the roof panel. The first car gives 0.35 + 0.6 + 0.55 +
    // 0.06 = 1.56, and both the extras and the hat use this height.
    const float roof = 0.35f + h.height + h.cabinHeight + 0.06f;
    FitCarExtras(e, root, roof);
    // The gentleman's hat secret item: a top hat on the roof.
    kv::SceneObject* hat = Child(e, root, "LikeASir", {0, roof, h.cabinZ - 0.1f});
    {
        kv::MeshBuilder b;
        // The brim fills 0 to 0.04 and the crown continues from there to 0.56. The red band's
        // radius is 0.005 larger than the crown's, otherwise it would be hidden inside it.
        b.AddCylinder({0, 0.02f, 0}, 0.42f, 0.04f, {0.05f, 0.05f, 0.06f}, 1, 20);
        b.AddCylinder({0, 0.3f, 0}, 0.25f, 0.52f, {0.06f, 0.06f, 0.07f}, 1, 20);
        b.AddCylinder({0, 0.1f, 0}, 0.255f, 0.08f, {0.6f, 0.05f, 0.08f}, 1, 20);
        AddShape(hat, b.Build("secret_hat"));
    }
    hat->SetActive(false);
    p->likeASirON = hat;
    return root;
}

// Stands where the wreck lies while the run waits for a continue: no collider, no gravity.
kv::SceneObject* BuildDummy(kv::Engine& e) {
    kv::SceneObject* root = e.CreateTemplate("car_dummy");
    root->layer = CollisionLayers::CarWidmo;
    auto* rb = root->AddComponent<kv::Rigidbody>();
    // A kinematic body is not pushed by forces or impacts, so the dummy stays where it is put.
    rb->isKinematic = true;
    rb->useGravity = false;
    rb->mass = CarTuning::Mass;
    auto* cm = root->AddComponent<CarMovement>();
    cm->set_enabled(false);
    return root;
}

}  // namespace

// Registers the builders under the names that templates are requested by, so it has to run before
// the first such request. The cars themselves are made inside the builders.
void InstallCarTemplates(kv::Engine& engine) {
    kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(engine);
    // The index is captured by value, because the loop variable no longer exists when a stored
    // builder runs later.
    for (int i = 0; i < CarPrefabsContainer::BuiltInCarCount; ++i)
        lib.AddBuilder(CarPrefabsContainer::BuiltInCarName(i), [i](kv::Engine& e) { return BuildCar(e, i); });
    lib.AddBuilder("car_dummy", [](kv::Engine& e) { return BuildDummy(e); });
}

// Any index outside the table yields white, so callers need no range check. CarpaintsContainers
// uses this colour for paint 0, which keeps the factory paint in step with the car table.
kv::Color BuiltInCarPaint(int i) {
    return i >= 0 && i < CarPrefabsContainer::BuiltInCarCount ? kCars[i].paint : kv::Color::white();
}
