/*
 * Makes the templates for the two flying bosses, the missile with its ground marker, and the
 * explosion, with nearly all shapes and some sounds generated in code. Install() registers a
 * builder per name with the template library; each builder creates a root, hangs its visuals on it
 * or on children, and hands those children to the behaviour component that drives them. The
 * chopper's builder fetches the missile and marker templates by name, so both must be registered
 * by the time it runs. Materials are shared through a registry keyed by name, while colours are
 * baked into the meshes, which lets different shapes use one white material.
 */
#include "game/mobs/AirBossTemplates.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/mobs/ChopperBehavior.h"
#include "game/mobs/ExplosionController.h"
#include "game/mobs/Missile.h"
#include "game/mobs/PlaneMovement.h"
#include "game/mobs/Target.h"
#include "game/sound/SoundBank.h"

using kv::Color;
using kv::Mat4;
using kv::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Color kDark{0.08f, 0.08f, 0.09f};
const Color kGlass{0.12f, 0.18f, 0.28f};
const Color kRedLight{1.f, 0.1f, 0.05f};

// The first call for a name decides the shader and colour; later calls get that same material back
// and their other arguments are ignored. A new look therefore needs a new name.
std::shared_ptr<kv::Material> Shared(const char* name, const char* shader, const Color& c) {
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create(shader, c);
    m->name = name;
    kv::Material::RegisterNamed(name, m);
    return m;
}

// Bosses fly far down the road: they bend with it.
std::shared_ptr<kv::Material> BodyMaterial() {
    return Shared("AirBoss", "Custom/bend no-lm", Color::white());
}

void AddVisual(kv::SceneObject* o, std::shared_ptr<kv::Mesh> mesh, std::shared_ptr<kv::Material> mat) {
    o->AddComponent<kv::MeshFilter>()->setMesh(std::move(mesh));
    o->AddComponent<kv::MeshRenderer>()->setSharedMaterial(std::move(mat));
}

// The unit sphere is built once and reused. The matrix scales first and then moves, so the radii
// stretch the sphere about its own middle and leave the given centre where it is.
void AddEllipsoid(kv::MeshBuilder& b, const Vec3& center, const Vec3& radii, const Color& c) {
    static const std::shared_ptr<kv::Mesh> unit = kv::Mesh::Sphere(1.f, 14, 10);
    b.Add(*unit, glm::scale(glm::translate(Mat4(1), center), radii), c);
}

// --- sounds -----------------------------------------------------------------------------------

float Noise(uint32_t& s) {
    // The unsigned overflow is intended: it wraps, giving the next state of the generator. The
    // caller keeps the state, and fixed seeds make each clip come out the same every time.
    s = s * 1664525u + 1013904223u;
    // Drops the low 8 bits, which vary least in this kind of generator. The remaining 24 bits
    // divided by 2^23 run from 0 to just under 2, so the result lies in [-1, 1).
    return float(s >> 8) / float(1u << 23) - 1.f;
}

// Blade slap: fourteen low thumps a second over a rushing hiss (one second, loops seamlessly).
std::shared_ptr<kv::AudioClip> RotorClip() {
    auto clip = std::make_shared<kv::AudioClip>();
    clip->name = "rotor";
    // One second of samples, so t runs from 0 to just under 1. The 14 thumps and the 55 Hz tone
    // must stay whole numbers: each then ends a full cycle at the loop point.
    const int n = kv::AudioClip::kSampleRate;
    clip->samples.resize(size_t(n));
    uint32_t seed = 12345;
    float lp = 0;
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / float(n);
        const float phase = std::fmod(t * 14.f, 1.f);
        // Each thump starts at full strength and decays to about 0.0001 before the next. The same
        // envelope lifts the hiss from a floor of 0.35 to 1.35, so the rush pulses with the
        // blades.
        const float env = std::exp(-phase * 9.f);
        lp += (Noise(seed) - lp) * 0.08f;
        const float thump = std::sin(2 * kPi * 55.f * t) * env;
        clip->samples[size_t(i)] = 0.55f * thump + 0.5f * lp * (0.35f + env);
    }
    return clip;
}

// A rising, then fading rocket hiss.
std::shared_ptr<kv::AudioClip> LaunchClip() {
    auto clip = std::make_shared<kv::AudioClip>();
    clip->name = "missile_launch";
    const int n = int(kv::AudioClip::kSampleRate * 0.9f);
    clip->samples.resize(size_t(n));
    uint32_t seed = 777;
    float lp = 0;
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / float(n);
        // Rises to its peak at t = 1/12, about 0.84, then falls with the square of the time left:
        // 0.25 at the halfway point and almost 0 at the end, so the clip does not stop with a
        // click.
        const float env = std::min(1.f, t * 12.f) * (1 - t) * (1 - t);
        // The filter opens from 0.05 to 0.4 as the clip plays, letting more high noise through,
        // which is what makes the hiss seem to rise.
        const float cut = 0.05f + 0.35f * t;
        lp += (Noise(seed) - lp) * cut;
        clip->samples[size_t(i)] = 0.8f * lp * env;
    }
    return clip;
}

// --- the chopper --------------------------------------------------------------------------------

std::shared_ptr<kv::Mesh> ChopperBodyMesh() {
    // The nose points along +z, y is up and the skids' undersides are at y = 0.03, so the origin
    // is at ground level. Box sizes are full extents, and a cylinder's number after its colour is
    // its axis: 0 for x, 1 for y, 2 for z.
    const Color body{0.24f, 0.3f, 0.2f}, belly{0.45f, 0.47f, 0.4f}, stripe{0.85f, 0.6f, 0.1f};
    kv::MeshBuilder b;
    AddEllipsoid(b, {0, 1.45f, 0.4f}, {1.0f, 0.95f, 2.3f}, body);      // cabin
    AddEllipsoid(b, {0, 1.2f, 0.5f}, {0.9f, 0.6f, 2.0f}, belly);       // belly
    AddEllipsoid(b, {0, 1.75f, 1.75f}, {0.78f, 0.62f, 1.0f}, kGlass);  // canopy
    b.AddBox({0, 2.35f, -0.1f}, {1.1f, 0.55f, 2.0f}, body);            // engine housing
    b.AddBox({0, 2.35f, -1.15f}, {0.7f, 0.35f, 0.2f}, kDark);          // exhaust
    b.AddCylinder({0, 2.8f, 0.3f}, 0.12f, 0.5f, kDark, 1, 8);          // mast
    // Centred at -3.4 and 4.6 long, the boom runs from z = -5.7 to -1.1, so its front end is
    // buried in the cabin, which reaches back to -1.9.
    b.AddCylinder({0, 1.75f, -3.4f}, 0.28f, 4.6f, body, 2, 10);        // tail boom
    b.AddBox({0, 1.75f, -2.6f}, {0.6f, 0.06f, 0.5f}, stripe);
    b.AddBox({0, 2.45f, -5.75f}, {0.14f, 1.5f, 0.9f}, body);  // fin
    b.AddBox({0, 1.8f, -5.2f}, {2.0f, 0.08f, 0.55f}, body);   // stabiliser
    b.AddBox({0, 3.15f, -5.9f}, {0.16f, 0.1f, 0.16f}, kRedLight);
    // Stub wings with missile pods.
    b.AddBox({0, 1.15f, 0.3f}, {3.4f, 0.12f, 0.7f}, body);
    for (float x : {-1.55f, 1.55f}) {
        // The pod ends at 0.35 + 0.7 = 1.05 in z, exactly where the red tip below is centred, so
        // half of the tip shows.
        b.AddCylinder({x, 0.92f, 0.35f}, 0.2f, 1.4f, kDark, 2, 10);
        AddEllipsoid(b, {x, 0.92f, 1.05f}, {0.2f, 0.2f, 0.25f}, {0.7f, 0.1f, 0.08f});
    }
    // Skids.
    for (float x : {-0.95f, 0.95f}) {
        b.AddBox({x, 0.08f, 0.5f}, {0.12f, 0.1f, 3.6f}, kDark);
        b.AddBox({x, 0.08f, 2.35f}, {0.12f, 0.1f, 0.3f}, kDark);
        b.AddBox({x * 0.85f, 0.45f, 1.4f}, {0.08f, 0.7f, 0.1f}, kDark);
        b.AddBox({x * 0.85f, 0.45f, -0.4f}, {0.08f, 0.7f, 0.1f}, kDark);
    }
    return b.Build("ChopperBody");
}

// Blades laid in the x-y plane: the chopper tilts them flat and spins them about its up axis.
std::shared_ptr<kv::Mesh> MainRotorMesh() {
    kv::MeshBuilder b;
    b.AddBox({0, 0, 0}, {10.0f, 0.38f, 0.05f}, kDark);
    b.AddBox({0, 0, 0}, {0.38f, 10.0f, 0.05f}, kDark);
    b.AddCylinder({0, 0, 0}, 0.3f, 0.22f, {0.3f, 0.3f, 0.32f}, 2, 10);
    for (float s : {-1.f, 1.f}) {
        // The pale tips cover 4.6 to 5.0 and end flush with the blades. They are slightly wider
        // and reach z = 0.04 against the blade's 0.025, so the two surfaces do not flicker on that
        // side.
        b.AddBox({s * 4.8f, 0, 0.01f}, {0.4f, 0.39f, 0.06f}, {0.9f, 0.9f, 0.9f});
        b.AddBox({0, s * 4.8f, 0.01f}, {0.39f, 0.4f, 0.06f}, {0.9f, 0.9f, 0.9f});
    }
    return b.Build("ChopperRotor");
}

// Blades in the y-z plane, spun about x.
std::shared_ptr<kv::Mesh> TailRotorMesh() {
    kv::MeshBuilder b;
    b.AddBox({0, 0, 0}, {0.05f, 1.9f, 0.2f}, kDark);
    b.AddBox({0, 0, 0}, {0.05f, 0.2f, 1.9f}, kDark);
    b.AddCylinder({0, 0, 0}, 0.1f, 0.12f, {0.3f, 0.3f, 0.32f}, 0, 8);
    return b.Build("ChopperTailRotor");
}

// Assembles root, then Model, then Body and the two rotors. The rotors are objects of their own
// because one mesh could not spin in parts; the behaviour gets handles to them. The 1.5 scale sits
// on Model, so the root itself stays unscaled.
kv::SceneObject* BuildChopper(kv::Engine& e) {
    kv::SceneObject* root = e.CreateTemplate("Chopper");
    auto* cb = root->AddComponent<ChopperBehavior>();
    cb->missile = kv::TemplateLibrary::Of(e).Get("Missile");
    cb->targetPrefab = kv::TemplateLibrary::Of(e).Get("MissileTarget");
    kv::SceneObject* model = e.CreateObject("Model", &root->transform());
    model->transform().setLocalScale(Vec3(1.5f));
    kv::SceneObject* body = e.CreateObject("Body", &model->transform());
    AddVisual(body, ChopperBodyMesh(), BodyMaterial());
    kv::SceneObject* rotor = e.CreateObject("Rotor", &model->transform());
    // Just above the mast, whose top is at 2.8 + 0.25 = 3.05, and on the same z. Moving the mast
    // in the body mesh means moving this too.
    rotor->transform().setLocalPosition({0, 3.08f, 0.3f});
    rotor->transform().setLocalEulerAngles({-90, 0, 0});
    AddVisual(rotor, MainRotorMesh(), BodyMaterial());
    kv::SceneObject* back = e.CreateObject("BackRotor", &model->transform());
    // Set to the side of the fin, which is only 0.07 thick from its middle, while the hub starts
    // at 0.2 - 0.06 = 0.14, so the blades turn clear of it.
    back->transform().setLocalPosition({0.2f, 2.45f, -5.9f});
    AddVisual(back, TailRotorMesh(), BodyMaterial());
    cb->rotor = rotor;
    cb->backRotor = back;
    auto* sound = root->AddComponent<kv::AudioSource>();
    sound->clip = RotorClip();
    sound->loop = true;
    sound->volume = 0.45f;
    return root;
}

// --- the plane ------------------------------------------------------------------------------------

std::shared_ptr<kv::Mesh> PlaneMesh() {
    const Color body{0.72f, 0.74f, 0.78f}, trim{0.2f, 0.28f, 0.55f}, red{0.8f, 0.12f, 0.1f};
    kv::MeshBuilder b;
    // Runs from z = -7 to 6. The nose and tail ellipsoids are centred on those two ends and cover
    // them, so a change of length must move them as well.
    b.AddCylinder({0, 2.0f, -0.5f}, 1.25f, 13.0f, body, 2, 14);      // fuselage
    AddEllipsoid(b, {0, 2.0f, 6.0f}, {1.25f, 1.25f, 2.4f}, body);    // nose
    AddEllipsoid(b, {0, 2.55f, 7.0f}, {0.8f, 0.45f, 0.9f}, kGlass);  // cockpit
    AddEllipsoid(b, {0, 2.3f, -7.0f}, {0.9f, 0.8f, 2.2f}, body);     // tail cone
    b.AddBox({0, 1.3f, -0.5f}, {2.3f, 0.08f, 11.0f}, trim);          // belly stripe
    // At 2.56 wide against the hull's 2.5, only 0.03 shows on either side, which reads as a
    // painted line.
    b.AddBox({0, 2.05f, -0.5f}, {2.56f, 0.2f, 11.5f}, trim);         // cheat line
    // High wings with two engines each.
    b.AddBox({0, 3.05f, 0.6f}, {21.0f, 0.28f, 3.0f}, body);
    b.AddBox({0, 3.05f, -0.8f}, {19.0f, 0.22f, 0.8f}, {0.6f, 0.62f, 0.66f});  // flaps
    for (float x : {-7.0f, -3.8f, 3.8f, 7.0f}) {
        b.AddCylinder({x, 2.55f, 1.4f}, 0.5f, 2.6f, {0.55f, 0.56f, 0.6f}, 2, 12);
        b.AddCylinder({x, 2.55f, 2.72f}, 0.4f, 0.06f, kDark, 2, 12);
        // The propellers are part of the single mesh and cannot turn on their own. Engines on one
        // wing are 3.2 apart, which leaves 0.8 between blades 2.4 long.
        b.AddBox({x, 2.55f, 2.8f}, {2.4f, 0.16f, 0.04f}, kDark);  // propeller
    }
    for (float x : {-10.4f, 10.4f}) b.AddBox({x, 3.05f, 0.7f}, {0.2f, 0.2f, 0.3f}, kRedLight);
    // Tail.
    b.AddBox({0, 3.0f, -7.6f}, {7.0f, 0.22f, 1.7f}, body);
    b.AddBox({0, 4.4f, -7.9f}, {0.26f, 3.2f, 2.2f}, body);
    b.AddBox({0, 5.2f, -8.2f}, {0.28f, 1.0f, 1.4f}, red);
    // Cargo ramp and the chest hatch.
    b.AddBox({0, 0.95f, -4.8f}, {1.6f, 0.1f, 2.4f}, {0.35f, 0.36f, 0.4f});
    return b.Build("CargoPlane");
}

kv::SceneObject* BuildPlaneBoss(kv::Engine& e) {
    kv::SceneObject* root = e.CreateTemplate("PlaneBoss");
    auto* pm = root->AddComponent<PlaneMovement>();
    kv::SceneObject* model = e.CreateObject("Model", &root->transform());
    model->transform().setLocalScale(Vec3(1.8f));
    AddVisual(model, PlaneMesh(), BodyMaterial());
    kv::SceneObject* hatch = e.CreateObject("ChestSpawner", &root->transform());
    // The hatch hangs on the root, not on Model, so this position is not multiplied by 1.8. The
    // ramp in the mesh spans z = -6 to -3.6, which is -10.8 to -6.48 here, with its underside at
    // 0.9 * 1.8 = 1.62; the hatch is therefore just below its rear half.
    hatch->transform().setLocalPosition({0, 1.2f, -9.5f});
    pm->chestSpawner = hatch;
    auto* sound = root->AddComponent<kv::AudioSource>();
    sound->clip = kv::AudioClip::Named("engine");
    sound->loop = true;
    sound->pitch = 0.45f;
    sound->volume = 0.7f;
    return root;
}

// --- the missile, its marker and the explosion ---------------------------------------------------

std::shared_ptr<kv::Mesh> MissileMesh() {
    // The origin is at the tail: the body runs from z = 0 to 1.5 and the nose ends at 1.82. Two
    // crossed boxes make each set of four fins.
    const Color body{0.85f, 0.86f, 0.82f}, band{0.8f, 0.15f, 0.1f};
    kv::MeshBuilder b;
    b.AddCylinder({0, 0, 0.75f}, 0.13f, 1.5f, body, 2, 10);
    AddEllipsoid(b, {0, 0, 1.5f}, {0.13f, 0.13f, 0.32f}, band);
    b.AddBox({0, 0, 0.15f}, {0.7f, 0.04f, 0.3f}, kDark);
    b.AddBox({0, 0, 0.15f}, {0.04f, 0.7f, 0.3f}, kDark);
    b.AddBox({0, 0, 1.0f}, {0.4f, 0.03f, 0.2f}, kDark);
    b.AddBox({0, 0, 1.0f}, {0.03f, 0.4f, 0.2f}, kDark);
    return b.Build("Missile");
}

// The flame and the smoke run along +z (the trail looks back at the launch point).
std::shared_ptr<kv::Mesh> FlameMesh() {
    kv::MeshBuilder b;
    b.AddBox({0, 0, 0.3f}, {0.22f, 0.22f, 0.6f}, {1.f, 0.85f, 0.4f});
    b.AddBox({0, 0, 0.2f}, {0.34f, 0.05f, 0.4f}, {1.f, 0.5f, 0.1f});
    b.AddBox({0, 0, 0.2f}, {0.05f, 0.34f, 0.4f}, {1.f, 0.5f, 0.1f});
    return b.Build("MissileFlame");
}

// Two crossed ribbons, so the trail has width from whichever side it is seen. Six pieces of 25 / 6
// = 4.17 lie end to end, growing wider and fainter: piece 2 has k = 0.4, width 0.58 and alpha
// 0.44. The division by pieces - 1 needs at least two pieces.
std::shared_ptr<kv::Mesh> SmokeMesh() {
    kv::MeshBuilder b;
    const int pieces = 6;
    const float len = 25.f / pieces;
    for (int i = 0; i < pieces; ++i) {
        const float k = float(i) / float(pieces - 1);
        const float w = 0.3f + 0.7f * k;
        const Color c{0.78f, 0.78f, 0.8f, 0.6f * (1 - k) + 0.08f};
        b.AddBox({0, 0, len * (float(i) + 0.5f)}, {w, 0.04f, len}, c);
        b.AddBox({0, 0, len * (float(i) + 0.5f)}, {0.04f, w, len}, c);
    }
    return b.Build("MissileSmoke");
}

kv::SceneObject* BuildMissile(kv::Engine& e) {
    kv::SceneObject* root = e.CreateTemplate("Missile");
    auto* m = root->AddComponent<Missile>();
    AddVisual(root, MissileMesh(), BodyMaterial());
    kv::SceneObject* flame = e.CreateObject("Fire", &root->transform());
    AddVisual(flame, FlameMesh(), Shared("MissileFlame", "Unlit/Additive", Color::white()));
    kv::SceneObject* smoke = e.CreateObject("Smoke", &root->transform());
    auto smokeMat = Shared("MissileSmoke", "Unlit/Transparent", Color::white());
    // Shared() takes only a shader and a colour, so this is set afterwards. The material may
    // already exist from an earlier build, in which case setting it again changes nothing.
    smokeMat->doubleSided = true;
    AddVisual(smoke, SmokeMesh(), smokeMat);
    m->fire = flame;
    m->Smoke = smoke;
    m->smokeOffset = 0.6f;
    auto* sound = root->AddComponent<kv::AudioSource>();
    sound->clip = LaunchClip();
    // Keeps the launch hiss from starting by itself when a missile appears; it has to be played
    // explicitly.
    sound->playOnAwake = false;
    sound->volume = 0.8f;
    return root;
}

std::shared_ptr<kv::Mesh> MarkerMesh() {
    const Color red{1.f, 0.12f, 0.06f}, hot{1.f, 0.85f, 0.2f};
    kv::MeshBuilder b;
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        // The same angle places and turns each bar, so its long side points outwards from the
        // centre. At i = 4 the angle is 90 degrees and the bar lies along x, from 1.11 to 1.69.
        const float a = 2 * kPi * float(i) / n;
        Mat4 m = glm::rotate(glm::translate(Mat4(1), Vec3(1.4f * std::sin(a), 0, 1.4f * std::cos(a))), a,
                             Vec3(0, 1, 0));
        b.Add(*kv::Mesh::Box({0.18f, 0.02f, 0.58f}), m, red);
    }
    // The cross ends at 1.0, inside the ring of bars. Its top is at 0.015, above the bars' 0.01,
    // and the hot centre's is at 0.02, so the layers do not share a surface where they overlap.
    b.AddBox({0, 0.005f, 0}, {2.0f, 0.02f, 0.14f}, red);
    b.AddBox({0, 0.005f, 0}, {0.14f, 0.02f, 2.0f}, red);
    b.AddBox({0, 0.01f, 0}, {0.3f, 0.02f, 0.3f}, hot);
    return b.Build("MissileTarget");
}

kv::SceneObject* BuildTarget(kv::Engine& e) {
    kv::SceneObject* root = e.CreateTemplate("MissileTarget");
    root->AddComponent<Target>();
    AddVisual(root, MarkerMesh(), Shared("MissileTarget", "Custom/bend lm emiss", Color::white()));
    return root;
}

std::shared_ptr<kv::Mesh> FireballMesh() {
    kv::MeshBuilder b;
    AddEllipsoid(b, {0, 0.9f, 0}, {1.0f, 0.9f, 1.0f}, {1.f, 0.42f, 0.1f});
    AddEllipsoid(b, {0.5f, 1.3f, 0.2f}, {0.6f, 0.55f, 0.6f}, {1.f, 0.55f, 0.15f});
    AddEllipsoid(b, {-0.45f, 1.2f, -0.3f}, {0.65f, 0.6f, 0.6f}, {1.f, 0.5f, 0.12f});
    // This bright core lies wholly inside the first ball. An opaque material would hide it; the
    // additive one lets it add to the outer colours.
    AddEllipsoid(b, {0, 0.8f, 0}, {0.55f, 0.5f, 0.55f}, {1.f, 0.9f, 0.55f});
    return b.Build("Fireball");
}

// The shock wave is a child with its own mesh and material, so the controller can handle it apart
// from the fireball on the root. Anything that scales or moves the root carries the ring along.
kv::SceneObject* BuildExplosion(kv::Engine& e) {
    kv::SceneObject* root = e.CreateTemplate("Explosion");
    auto* x = root->AddComponent<ExplosionController>();
    AddVisual(root, FireballMesh(), Shared("Fireball", "Unlit/Additive", Color::white()));
    kv::SceneObject* ring = e.CreateObject("ShockWave", &root->transform());
    auto ringMat = Shared("ShockWave", "Unlit/Transparent", Color::white());
    ringMat->doubleSided = true;
    AddVisual(ring, kv::Mesh::Cylinder(1.4f, 1.f, 24), ringMat);
    x->ShockWave = ring;
    auto* sound = root->AddComponent<kv::AudioSource>();
    sound->clip = SoundBank::Clip(SoundId::MissileBlast);
    sound->playOnAwake = false;
    return root;
}

}  // namespace

namespace AirBossTemplates {

// The names are the keys that lookups use, so renaming the missile or its marker here means
// changing BuildChopper() too. The lambdas capture nothing and work on the engine passed to them,
// so they hold no reference to this one.
void Install(kv::Engine& engine) {
    kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(engine);
    lib.AddBuilder("Missile", [](kv::Engine& e) { return BuildMissile(e); });
    lib.AddBuilder("MissileTarget", [](kv::Engine& e) { return BuildTarget(e); });
    lib.AddBuilder("Chopper", [](kv::Engine& e) { return BuildChopper(e); });
    lib.AddBuilder("PlaneBoss", [](kv::Engine& e) { return BuildPlaneBoss(e); });
    lib.AddBuilder("Explosion", [](kv::Engine& e) { return BuildExplosion(e); });
}

}  // namespace AirBossTemplates
