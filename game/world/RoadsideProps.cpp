/*
 * Builds moving roadside props out of simple boxes and cylinders and hangs them on road segments,
 * and also builds far scenery and a car ornament. AddRoadsideProps seeds a generator from look,
 * group and variant and hands it to the routine for that look, which creates meshes through Piece
 * and gives them motion through Spin or Slide. Moving parts are objects of their own, so a mast or
 * post stands still while its child turns. Positions are local to the parent, which lets a prop
 * follow its segment. InstallRoadsideProps registers the remaining builders with the template
 * library under their names.
 */
#include "game/world/RoadsideProps.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/mobs/CollisionLayers.h"
#include "game/player/CarExtras.h"
#include "game/world/MoveWithPlayer.h"
#include "game/world/RotateThis.h"
#include "game/world/TranslateThis.h"

using kv::Color;
using kv::Vec3;

namespace {

// Has to equal WorldManager::SegmentLength (30): decks and slides that span a whole segment would
// otherwise leave gaps or overlap at the seams.
constexpr float kLength = 30;

// Looks the name up first, so props share one material and a change to it shows on all of them.
// The shader argument counts only on the call that creates the material; later calls with the same
// name get the existing one.
std::shared_ptr<kv::Material> Named(const char* name, const char* shader) {
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create(shader, Color::white());
    m->name = name;
    kv::Material::RegisterNamed(name, m);
    return m;
}
std::shared_ptr<kv::Material> Solid() {
    return Named("roadside_props", "Custom/bend no-lm");
}
std::shared_ptr<kv::Material> Glow() {
    return Named("roadside_props_glow", "Custom/bend lm emiss");
}

// `at` is in the parent's space, while the vertices in `b` are relative to the new object's own
// origin. That origin is also the point a spinning piece turns about, so rotors and boards are
// modelled around zero.
kv::SceneObject* Piece(kv::Engine& e, kv::SceneObject* parent, const std::string& name, const Vec3& at,
                       const kv::MeshBuilder& b, std::shared_ptr<kv::Material> mat) {
    kv::SceneObject* o = e.CreateObject(name, &parent->transform());
    o->layer = CollisionLayers::Road;
    o->transform().setLocalPosition(at);
    auto* r = o->AddComponent<kv::MeshRenderer>();
    r->mesh = b.Build(parent->name + "_" + name);
    r->setSharedMaterial(std::move(mat));
    return o;
}

kv::SceneObject* Empty(kv::Engine& e, kv::SceneObject* parent, const std::string& name, const Vec3& at) {
    kv::SceneObject* o = e.CreateObject(name, &parent->transform());
    o->transform().setLocalPosition(at);
    return o;
}

void Spin(kv::SceneObject* o, float speed) {
    o->AddComponent<RotateThis>()->speed = speed;
}

// The end marker is a child of the segment, not of the moving object: as a child of `o` it would
// be carried along and the prop would chase its own target. `to` is therefore in segment space, as
// is the start position of `o`.
void Slide(kv::Engine& e, kv::SceneObject* segment, kv::SceneObject* o, const Vec3& to, float speed,
           float timeOffset) {
    kv::SceneObject* end = Empty(e, segment, o->name + "End", to);
    auto* t = o->AddComponent<TranslateThis>();
    t->target = end;
    t->speed = speed;
    t->timeOffset = timeOffset;
}

// A vertical-axis wind turbine: a mast and three tall blades that turn about it.
void WindTurbine(kv::Engine& e, kv::SceneObject* seg, const std::string& name, const Vec3& at, float speed) {
    kv::MeshBuilder mast, rotor;
    const Color white{0.92f, 0.93f, 0.95f}, grey{0.6f, 0.62f, 0.66f};
    mast.AddCylinder({0, 6, 0}, 0.35f, 12, grey, 1, 10);
    mast.AddBox({0, 0.3f, 0}, {1.6f, 0.6f, 1.6f}, grey);
    // Blades stand 120 degrees apart at radius 2.2. For i = 1 the arm is about (-1.1, 0, 1.9). The
    // two plates that join a blade to the mast are centred halfway along the arm, 3.2 above and
    // below the rotor's middle; boxes stay aligned to the axes, so their size comes from the arm's
    // absolute x and z, plus 0.15 to keep a thickness when one of them is near 0.
    for (int i = 0; i < 3; ++i) {
        const float a = glm::radians(120.f * float(i));
        const Vec3 arm{std::cos(a) * 2.2f, 0, std::sin(a) * 2.2f};
        rotor.AddBox(arm, {0.35f, 7.5f, 0.35f}, white);
        rotor.AddBox(arm * 0.5f + Vec3(0, 3.2f, 0),
                     {std::fabs(arm.x) + 0.15f, 0.12f, std::fabs(arm.z) + 0.15f}, grey);
        rotor.AddBox(arm * 0.5f - Vec3(0, 3.2f, 0),
                     {std::fabs(arm.x) + 0.15f, 0.12f, std::fabs(arm.z) + 0.15f}, grey);
    }
    kv::SceneObject* base = Piece(e, seg, name, at, mast, Solid());
    // At height 8 the 7.5 tall blades reach from 4.25 to 11.75, above the ground and just under
    // the mast's top at 12.
    kv::SceneObject* r = Piece(e, base, "Rotor", {0, 8, 0}, rotor, Solid());
    Spin(r, speed);
}

// A two-faced board on a pole that turns slowly.
void TurningSign(kv::Engine& e, kv::SceneObject* seg, const std::string& name, const Vec3& at,
                 const Color& face, const Color& rim, float height) {
    kv::MeshBuilder pole, board, lights;
    pole.AddCylinder({0, height / 2, 0}, 0.25f, height, {0.4f, 0.42f, 0.45f}, 1, 8);
    board.AddBox({0, 0, 0}, {6.f, 2.6f, 0.3f}, rim);
    // The face is smaller than the rim but thicker, 0.36 against 0.3, so it stands out 0.03 on
    // both sides and the rim shows as a border without the surfaces coinciding.
    board.AddBox({0, 0, 0}, {5.5f, 2.1f, 0.36f}, face);
    // Six lamps from x = -2.5 to 2.5, resting on the board's upper edge at 1.3. The bound lies a
    // little above 2.5 so that the last one is kept.
    for (float x = -2.5f; x <= 2.51f; x += 1.f)
        lights.AddBox({x, 1.4f, 0}, {0.25f, 0.2f, 0.5f}, {1, 0.9f, 0.5f});
    kv::SceneObject* p = Piece(e, seg, name, at, pole, Solid());
    // 1.3 is half the board's height, which puts its lower edge on the pole's top: a 6 unit pole
    // carries a board from 6 to 8.6. The lamps are children of the board and turn with it.
    kv::SceneObject* b = Piece(e, p, "Board", {0, height + 1.3f, 0}, board, Solid());
    Piece(e, b, "Lights", {0, 0, 0}, lights, Glow());
    Spin(b, 25);
}

void AddFast(kv::Engine& e, kv::SceneObject* seg, int group, int variant, kv::Rng& rng) {
    for (float side : {-1.f, 1.f}) {
        // Variant 0 gets one turbine on each side, other variants two.
        const int n = variant == 0 ? 1 : 2;
        for (int i = 0; i < n; ++i)
            WindTurbine(e, seg, "Turbine" + std::to_string(int(side)) + std::to_string(i),
                        {side * rng.Range(22, 45), 0, rng.Range(3, 27)}, rng.Range(40, 70));
    }
    // The 6 wide board sweeps from x = -14 to -8 as it turns, which keeps it outside the barrier
    // at -6.25.
    if (group == 0 && variant == 1)
        TurningSign(e, seg, "Billboard", {-11, 0, 15}, {0.95f, 0.75f, 0.1f}, {0.15f, 0.2f, 0.45f}, 6);
    if (group == 0 && variant == 0) {
        // A tractor working its way across the field, then starting the row again.
        kv::MeshBuilder tractor;
        tractor.AddBox({0, 1.1f, 0}, {1.8f, 1.0f, 2.8f}, {0.8f, 0.15f, 0.1f});
        tractor.AddBox({0, 2.0f, -0.5f}, {1.4f, 1.0f, 1.2f}, {0.3f, 0.35f, 0.4f});
        // Wheels lie along x, and each centre height equals the radius so that they touch the
        // ground. The small pair is at +z, the direction the tractor drives.
        tractor.AddCylinder({0, 0.8f, -0.8f}, 0.8f, 2.2f, {0.1f, 0.1f, 0.1f}, 0, 10);
        tractor.AddCylinder({0, 0.5f, 1.0f}, 0.5f, 2.0f, {0.1f, 0.1f, 0.1f}, 0, 10);
        kv::SceneObject* t = Piece(e, seg, "Tractor", {18, 0, 5}, tractor, Solid());
        // The row is 22 units long and takes about 7.3 seconds at speed 3; an offset of 0 to 7 can
        // start the tractor nearly anywhere along it.
        Slide(e, seg, t, {18, 0, 27}, 3.f, rng.Range(0, 7));
    }
}

void AddRoad66(kv::Engine& e, kv::SceneObject* seg, int group, int variant, kv::Rng& rng) {
    // Leaves the sign out for variant 1 in groups 1 to 3. Variant 0 has it on the right, the
    // others on the left.
    if (variant != 1 || group == 0)
        TurningSign(e, seg, "DinerSign", {variant == 0 ? 10.5f : -10.5f, 0, rng.Range(6, 24)},
                    {0.9f, 0.25f, 0.25f}, {0.95f, 0.9f, 0.8f}, 8);
    // Tumbleweeds roll across the sand beside the road, one after the other.
    kv::MeshBuilder weed;
    const Color dry{0.6f, 0.45f, 0.25f};
    weed.AddBox({0, 0.55f, 0}, {1.1f, 1.1f, 1.1f}, dry);
    weed.AddBox({0, 0.55f, 0}, {1.4f, 0.5f, 0.5f}, dry);
    weed.AddBox({0, 0.55f, 0}, {0.5f, 1.4f, 0.5f}, dry);
    for (float side : {-1.f, 1.f}) {
        const float z = rng.Range(4, 26);
        kv::SceneObject* w =
            Piece(e, seg, side < 0 ? "WeedLeft" : "WeedRight", {side * 40, 0, z}, weed, Solid());
        // A weed starts 40 units out and restarts at 8.5, short of the barrier at 6.25. The 31.5
        // units across take about 5 to 10 seconds, so the two sides drift out of step. The
        // sideways drift of up to 3 keeps z between 1 and 29, inside the segment.
        Slide(e, seg, w, {side * 8.5f, 0, z + rng.Range(-3, 3)}, rng.Range(3, 6), rng.Range(0, 10));
        // Both components can share one object because TranslateThis writes only the position and
        // RotateThis, without a center, only the rotation.
        w->AddComponent<RotateThis>()->speed = side * 90;
    }
}

void AddNight(kv::Engine& e, kv::SceneObject* seg, int group, int variant, kv::Rng& rng) {
    // Amber beacons on short posts along the verge, turning fast.
    kv::MeshBuilder post, lamp;
    post.AddCylinder({0, 1.2f, 0}, 0.12f, 2.4f, {0.3f, 0.3f, 0.32f}, 1, 8);
    // The bright box sits off the axis with a dark one behind it, so the turning shows as a
    // sweeping light.
    lamp.AddBox({0.25f, 0, 0}, {0.5f, 0.3f, 0.22f}, {1.f, 0.62f, 0.1f});
    lamp.AddBox({-0.12f, 0, 0}, {0.25f, 0.34f, 0.34f}, {0.4f, 0.25f, 0.05f});
    for (float side : {-1.f, 1.f}) {
        const float z = variant == 0 ? 6.f : 21.f;
        kv::SceneObject* p =
            Piece(e, seg, side < 0 ? "BeaconLeft" : "BeaconRight", {side * 7.4f, 0, z}, post, Solid());
        // Opposite signs make the two lamps turn in opposite directions, one turn in about 1.6
        // seconds.
        Spin(Piece(e, p, "Lamp", {0, 2.5f, 0}, lamp, Glow()), side * 220);
    }
    if (group != 0) return;
    // An elevated tram line on the right; a lit car slides along it and starts over.
    kv::MeshBuilder viaduct, tram;
    // The deck fills the whole segment, so it joins the next segment's deck. Its top is at 7.8,
    // the height the tram is placed at. Pillars at z = 5, 15 and 25 keep their spacing of 10
    // across the seam.
    viaduct.AddBox({0, 7.5f, kLength / 2}, {4.f, 0.6f, kLength}, {0.35f, 0.36f, 0.4f});
    for (float z = 5; z < kLength; z += 10)
        viaduct.AddBox({0, 3.7f, z}, {0.8f, 7.4f, 0.8f}, {0.32f, 0.33f, 0.37f});
    tram.AddBox({0, 1.4f, 0}, {2.6f, 2.4f, 9.f}, {0.85f, 0.9f, 1.f});
    Piece(e, seg, "Viaduct", {14, 0, 0}, viaduct, Solid());
    kv::SceneObject* t = Piece(e, seg, "Tram", {14, 7.8f, 0}, tram, Glow());
    // The run ends at z = 30, where the following segment begins, and takes about 3.3 seconds.
    Slide(e, seg, t, {14, 7.8f, kLength}, 9.f, rng.Range(0, 3));
}

void AddDrains(kv::Engine& e, kv::SceneObject* seg, int group, int variant, kv::Rng& rng) {
    // Roof ventilators on the channel's lip, and a cart running along it.
    kv::MeshBuilder stem, head;
    stem.AddCylinder({0, 0.5f, 0}, 0.3f, 1.f, {0.55f, 0.57f, 0.6f}, 1, 10);
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(60.f * float(i));
        head.AddBox({std::cos(a) * 0.45f, 0, std::sin(a) * 0.45f}, {0.5f, 0.7f, 0.12f}, {0.75f, 0.77f, 0.8f});
    }
    head.AddCylinder({0, 0.4f, 0}, 0.55f, 0.1f, {0.6f, 0.62f, 0.66f}, 1, 10);
    for (float side : {-1.f, 1.f}) {
        kv::SceneObject* s = Piece(e, seg, side < 0 ? "VentLeft" : "VentRight",
                                   {side * 14.4f, 6.85f, rng.Range(4, 26)}, stem, Solid());
        Spin(Piece(e, s, "Head", {0, 1.2f, 0}, head, Solid()), rng.Range(90, 160));
    }
    // Ventilators are placed in every case; the cart appears only in variant 0 and not in group 2.
    if (group == 2 || variant != 0) return;
    kv::MeshBuilder cart;
    cart.AddBox({0, 0.6f, 0}, {1.4f, 0.8f, 2.2f}, {0.95f, 0.6f, 0.1f});
    cart.AddBox({0, 1.3f, -0.4f}, {1.2f, 0.6f, 0.9f}, {0.2f, 0.25f, 0.3f});
    kv::MeshBuilder warn;
    warn.AddBox({0, 1.75f, -0.4f}, {0.3f, 0.2f, 0.3f}, {1, 0.5f, 0.1f});
    kv::SceneObject* c = Piece(e, seg, "Cart", {-14.2f, 6.85f, 0}, cart, Solid());
    // The lamp's height is built into its mesh, so it sits at the cart's origin and rides along as
    // a child.
    Piece(e, c, "Lamp", {0, 0, 0}, warn, Glow());
    Slide(e, seg, c, {-14.2f, 6.85f, kLength}, 4.f, rng.Range(0, 7));
}

// Far scenery: a long band of shapes across the view, kept 700 to 1050 units ahead.
kv::SceneObject* BuildFar(kv::Engine& e, const std::string& look) {
    kv::SceneObject* root = e.CreateTemplate("far_" + look);
    root->AddComponent<MoveWithPlayer>();
    // The seed depends only on the length of the name, so a look gets the same shapes each time it
    // is built: "fast" gives 4 * 977 + 13 = 3921.
    kv::Rng rng(look.size() * 977 + 13);
    kv::MeshBuilder b;
    // Adds n boxes spread over 1400 units of width. The centre at h / 2 - 2 sinks each base 2
    // units below zero: a box 30 high spans -2 to 28, so no gap shows beneath it. One random t
    // blends both end colours.
    auto band = [&](int n, float minH, float maxH, float minW, float maxW, const Color& a, const Color& c) {
        for (int i = 0; i < n; ++i) {
            const float x = rng.Range(-700, 700), h = rng.Range(minH, maxH), w = rng.Range(minW, maxW);
            const float t = float(rng.NextDouble());
            b.AddBox({x, h / 2 - 2, rng.Range(0, 120)}, {w, h, rng.Range(20, 60)}, Color::Lerp(a, c, t));
        }
    };
    if (look == "fast") band(70, 30, 110, 60, 160, {0.42f, 0.55f, 0.5f}, {0.55f, 0.66f, 0.6f});
    if (look == "road66") band(40, 40, 130, 80, 220, {0.72f, 0.42f, 0.28f}, {0.85f, 0.56f, 0.36f});
    if (look == "night") {
        band(140, 25, 160, 12, 40, {0.06f, 0.07f, 0.12f}, {0.1f, 0.11f, 0.18f});
        kv::MeshBuilder windows;
        // Only their fronts ever face the road: one quad each.
        static const auto pane = kv::Mesh::Quad(3, 2);
        for (int i = 0; i < 260; ++i) {
            const float x = rng.Range(-650, 650), y = rng.Range(8, 110);
            windows.Add(*pane, glm::translate(kv::Mat4(1), Vec3(x, y, -2.5f)), {1, 0.85f, 0.5f});
        }
        // All panes go into one mesh on a child object, with a material of their own name, so they
        // can be adjusted apart from the buildings.
        auto* w = e.CreateObject("Windows", &root->transform());
        auto* r = w->AddComponent<kv::MeshRenderer>();
        r->mesh = windows.Build("far_night_windows");
        r->setSharedMaterial(Named("far_scenery_glow", "Vertex Colored"));
    }
    if (look == "drains") band(50, 60, 140, 40, 120, {0.45f, 0.46f, 0.5f}, {0.6f, 0.6f, 0.62f});
    auto* r = root->AddComponent<kv::MeshRenderer>();
    r->mesh = b.Build("far_" + look);
    r->setSharedMaterial(Named("far_scenery", "Vertex Colored"));
    return root;
}

// The tooth ornament: a big molar on a coil, swinging on the roof.
kv::SceneObject* BuildTooth(kv::Engine& e) {
    kv::SceneObject* root = e.CreateTemplate("car_tooth");
    auto* tooth = root->AddComponent<Tooth>();
    kv::MeshBuilder base, coil, molar;
    base.AddCylinder({0, 0.03f, 0}, 0.12f, 0.06f, {0.2f, 0.2f, 0.22f}, 1, 10);
    // Six coil slices stacked along local z, not y, from 0.04 to 0.29; whatever orients the spring
    // has to point its z axis along the stretch.
    for (int i = 0; i < 6; ++i)
        coil.AddBox({0, 0, 0.04f + 0.05f * float(i)}, {0.09f, 0.09f, 0.02f}, {0.7f, 0.7f, 0.72f});
    molar.AddBox({0, 0.12f, 0}, {0.3f, 0.18f, 0.26f}, {0.97f, 0.96f, 0.92f});
    molar.AddBox({-0.08f, 0, 0}, {0.09f, 0.14f, 0.09f}, {0.95f, 0.94f, 0.9f});
    molar.AddBox({0.08f, 0, 0}, {0.09f, 0.14f, 0.09f}, {0.95f, 0.94f, 0.9f});
    auto part = [&](const char* name, const kv::MeshBuilder& m, const Vec3& at) {
        kv::SceneObject* o = e.CreateObject(name, &root->transform());
        o->transform().setLocalPosition(at);
        auto* r = o->AddComponent<kv::MeshRenderer>();
        r->mesh = m.Build(std::string("car_tooth_") + name);
        r->setSharedMaterial(Solid());
        return o;
    };
    // The component gets its three parts here, and the molar starts where Tooth::SpringEndAt(0)
    // places it, so the built pose agrees with the component's own formula.
    tooth->Base = part("Base", base, {0, 0, 0});
    tooth->Spring = part("Spring", coil, {0, 0.05f, 0});
    tooth->SpringEnd = part("SpringEnd", molar, Tooth::SpringEndAt(0));
    return root;
}

}  // namespace

void AddRoadsideProps(kv::Engine& e, kv::SceneObject* segment, const std::string& look, int group,
                      int variant) {
    uint64_t h = 1469598103934665603ULL;  // the same props on every platform
    // An FNV-1a style step over the bytes. The cast to uint8_t keeps a signed char from giving
    // another result than an unsigned one.
    for (char c : look) h = (h ^ uint64_t(uint8_t(c))) * 1099511628211ULL;
    // The multipliers keep group and variant apart: group 1 variant 0 adds 131, group 0 variant 1
    // adds 17. A look that matches none of the names below adds nothing.
    kv::Rng rng(h + uint64_t(group) * 131 + uint64_t(variant) * 17);
    if (look == "fast") AddFast(e, segment, group, variant, rng);
    if (look == "road66") AddRoad66(e, segment, group, variant, rng);
    if (look == "night") AddNight(e, segment, group, variant, rng);
    if (look == "drains") AddDrains(e, segment, group, variant, rng);
}

void InstallRoadsideProps(kv::Engine& engine) {
    kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(engine);
    // Each builder holds its own copy of the look name, so it does not depend on the loop variable
    // when it runs.
    for (const char* look : {"fast", "road66", "night", "drains"})
        lib.AddBuilder(std::string("far_") + look,
                       [l = std::string(look)](kv::Engine& e) { return BuildFar(e, l); });
    lib.AddBuilder("car_tooth", [](kv::Engine& e) { return BuildTooth(e); });
}
