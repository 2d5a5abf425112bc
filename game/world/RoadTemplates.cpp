/*
 * Gives the template library one builder per group and variant, each of which assembles a road
 * segment entirely in code. BuildSegment has the helpers append coloured geometry to shared mesh
 * builders, in segment space with x across the road and z along it; MeshChild then turns each
 * builder into one rendered child. Colliders are separate boxes, and chest nodes are registered
 * with the segment's PartParametrs. The group selects the theme, and the variant changes details
 * such as arrows, lamps and crane positions.
 */
#include "game/world/RoadTemplates.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/mobs/CollisionLayers.h"
#include "game/pickups/ChestType.h"
#include "game/pickups/ChestsPreset.h"
#include "game/pickups/PickupRegistration.h"
#include "game/player/CarMovement.h"
#include "game/world/PartLevel_ObstacleGeneration.h"
#include "game/world/PartParametrs.h"
#include "game/world/RoadsideProps.h"

using kv::Color;
using kv::Vec3;

namespace {

// Segments run from z = 0 to kLength rather than being centred on the root, so full-length pieces
// are placed at kLength / 2.
constexpr float kLength = 30;
constexpr float kBarrierX = 6.25f;  // lanes -1 and 4: a barrier hit reads as off the road
constexpr int kGroups = 4;

std::shared_ptr<kv::Material> RoadMaterial() {
    const char* name = "fast_road";
    // All segments share this one material through the name registry; their colours differ by what
    // is passed to the MeshBuilder, so a change to the material shows on every segment.
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create("Custom/bend no-lm", Color::white());
    m->name = name;
    kv::Material::RegisterNamed(name, m);
    return m;
}

// A flat strip along the segment, tessellated along z so that the bend can curve it.
void Strip(kv::MeshBuilder& b, float x, float y, float width, const Color& c, int rows = 10) {
    auto plane = kv::Mesh::Plane(width, kLength, 1, rows);
    b.Add(*plane, glm::translate(kv::Mat4(1.f), Vec3(x, y, kLength / 2)), c);
}

// Sizes scale with h and the boxes overlap, so no gap shows: at h = 4 the trunk spans y 0 to 2,
// the crown 1.58 to 3.38 and the top 3.1 to 4.1.
void Tree(kv::MeshBuilder& b, const Vec3& at, float h, const Color& leaves) {
    b.AddBox(at + Vec3(0, h * 0.25f, 0), {0.35f, h * 0.5f, 0.35f}, {0.38f, 0.25f, 0.14f});
    b.AddBox(at + Vec3(0, h * 0.62f, 0), {h * 0.55f, h * 0.45f, h * 0.55f}, leaves);
    b.AddBox(at + Vec3(0, h * 0.9f, 0), {h * 0.3f, h * 0.25f, h * 0.3f}, leaves);
}

// side is -1 or 1 and mirrors the lamp. The pole stands outside the barrier at 7.2, and the arm
// reaches in to 5.75 so that the head hangs over the road's edge.
void Lamp(kv::MeshBuilder& b, float side, float z) {
    const Color pole{0.55f, 0.57f, 0.6f};
    b.AddBox({side * 7.2f, 3.f, z}, {0.15f, 6.f, 0.15f}, pole);
    b.AddBox({side * 6.5f, 6.f, z}, {1.5f, 0.12f, 0.2f}, pole);
    b.AddBox({side * 5.85f, 5.9f, z}, {0.5f, 0.1f, 0.3f}, {1.f, 0.95f, 0.7f});
}

// Painted arrows in each lane point the way its traffic drives.
void LaneArrow(kv::MeshBuilder& b, int lane, float z) {
    const float x = CarMovement::TrackToX(lane);
    // Lanes 2 and 3 run toward +z, lanes 0 and 1 toward -z.
    const float dir = lane >= 2 ? 1.f : -1.f;
    const Color paint{0.92f, 0.92f, 0.88f};
    static const auto unit = kv::Mesh::Box({1, 1, 1});
    b.AddBox({x, 0.012f, z - dir * 0.3f}, {0.18f, 0.01f, 1.8f}, paint);
    // The head: two strokes slanting back from the tip, so it reads as an arrow and not as a
    // bar across the lane.
    for (float side : {-1.f, 1.f}) {
        const Vec3 tip{x, 0.012f, z + dir * 1.1f};
        // The midpoint lies about 0.54 from the tip, half of the 1.1 stroke, so both strokes begin
        // at the tip.
        const Vec3 mid = tip + Vec3(side * 0.3f, 0, -dir * 0.45f);
        // Applied right to left: scale the unit box, turn it, move it. atan2(x, z) is the yaw that
        // carries +z onto the stroke's direction, so the long side follows it.
        kv::Mat4 m = glm::translate(kv::Mat4(1.f), mid) *
                     glm::rotate(kv::Mat4(1.f), std::atan2(side * 0.3f, -dir * 0.45f), Vec3(0, 1, 0)) *
                     glm::scale(kv::Mat4(1.f), Vec3(0.16f, 0.01f, 1.1f));
        b.Add(*unit, m, paint);
    }
}

// The spacings divide kLength, so patterns continue across joints: the last dash ends at 28.5 and
// the next segment's first starts at 31.5, the usual 3-unit gap. Keep this when changing the
// length or a step.
void Markings(kv::MeshBuilder& b, int variant) {
    const Color white{0.95f, 0.95f, 0.92f}, yellow{0.95f, 0.78f, 0.15f};
    // Edge lines and the double centre line between the two directions.
    for (float side : {-1.f, 1.f}) {
        // Centred at 0.01 and 0.01 thick, the paint spans y 0.005 to 0.015, which keeps it from
        // flickering against the asphalt at 0.
        b.AddBox({side * 5.05f, 0.01f, kLength / 2}, {0.15f, 0.01f, kLength}, white);
        b.AddBox({side * 0.12f, 0.01f, kLength / 2}, {0.1f, 0.01f, kLength}, yellow);
    }
    // Dashed lines between the lanes of one direction.
    for (float x : {-2.5f, 2.5f})
        for (float z = 1.5f; z < kLength; z += 6) b.AddBox({x, 0.01f, z + 1.5f}, {0.12f, 0.01f, 3.f}, white);
    // Studs on the lane centres.
    for (int lane = 0; lane < 4; ++lane) {
        const float x = CarMovement::TrackToX(lane);
        for (float z = 5; z < kLength; z += 10)
            b.AddBox({x, 0.008f, z}, {0.08f, 0.01f, 0.08f}, {0.8f, 0.8f, 0.75f});
    }
    if (variant == 0)
        for (int lane = 0; lane < 4; ++lane) LaneArrow(b, lane, 15);
}

kv::SceneObject* MeshChild(kv::Engine& e, kv::SceneObject* root, const char* name, const kv::MeshBuilder& b) {
    kv::SceneObject* o = e.CreateObject(name, &root->transform());
    o->layer = CollisionLayers::Road;
    auto* r = o->AddComponent<kv::MeshRenderer>();
    r->mesh = b.Build(root->name + "_" + name);
    r->setSharedMaterial(RoadMaterial());
    return o;
}

kv::SceneObject* Barrier(kv::Engine& e, kv::SceneObject* root, float side) {
    kv::SceneObject* o = e.CreateObject(side < 0 ? "BarrierLeft" : "BarrierRight", &root->transform());
    o->tag = "bok";
    o->layer = CollisionLayers::Road;
    o->transform().setLocalPosition({side * kBarrierX, 0, kLength / 2});
    auto* box = o->AddComponent<kv::BoxCollider>();
    box->size = {0.4f, 1.6f, kLength};
    // The offset puts the inner face exactly at kBarrierX: the box covers 6.25 to 6.65 on its
    // side.
    box->center = {side * 0.2f, 0.8f, 0};
    return o;
}

kv::SceneObject* Node(kv::Engine& e, kv::SceneObject* root, PartParametrs* parts, const std::string& name,
                      ChestType type, const Vec3& at) {
    kv::SceneObject* node = e.CreateObject(name, &root->transform());
    node->transform().setLocalPosition(at);
    auto* gen = node->AddComponent<PartLevel_ObstacleGeneration>();
    gen->type = type;
    // PartParametrs::SetUp walks this list, so a node left out of it would not be asked to place a
    // chest.
    parts->obstaclesGenerationNodes.emplace_back(gen);
    return node;
}

kv::SceneObject* BuildSegment(kv::Engine& e, int group, int variant) {
    kv::SceneObject* root = e.CreateTemplate(FastRoadSegmentName(group, variant));
    root->layer = CollisionLayers::Road;
    auto* parts = root->AddComponent<PartParametrs>();
    // A fixed seed per group and variant makes a segment come out the same on each build. Another
    // draw placed among the tree draws would shift all trees after it.
    kv::Rng rng(0x5eedULL + uint64_t(group) * 31 + uint64_t(variant) * 7);

    kv::MeshBuilder surface, scenery;
    const Color asphalt = group == 2 ? Color{0.2f, 0.2f, 0.22f} : Color{0.27f, 0.27f, 0.29f};
    Strip(surface, 0, 0, 2 * kBarrierX + 0.4f, asphalt, 15);
    // The fields begin at 10 and the verge ends at 10.3; the 0.02 height difference keeps that
    // overlap from flickering.
    for (float side : {-1.f, 1.f}) {
        Strip(surface, side * 8.4f, -0.01f, 3.8f, {0.55f, 0.52f, 0.45f}, 8);   // gravel verge
        Strip(surface, side * 40.f, -0.03f, 60.f, {0.33f, 0.55f, 0.25f}, 10);  // fields
    }
    Markings(surface, variant);

    // Barriers: a rail on posts along each edge.
    const Color rail{0.75f, 0.77f, 0.8f}, post{0.45f, 0.46f, 0.5f};
    // These boxes are just drawn. They lie within the 6.25 to 6.65 covered by the colliders from
    // Barrier, so move both together.
    for (float side : {-1.f, 1.f}) {
        scenery.AddBox({side * (kBarrierX + 0.2f), 0.75f, kLength / 2}, {0.12f, 0.35f, kLength}, rail);
        for (float z = 1; z < kLength; z += 4)
            scenery.AddBox({side * (kBarrierX + 0.3f), 0.45f, z}, {0.15f, 0.9f, 0.15f}, post);
    }
    // Roadside dressing.
    if (group != 2) {
        for (float side : {-1.f, 1.f}) {
            for (int i = 0; i < 3; ++i) {
                // The widest crown is 0.55 * 7 = 3.85 across, so even at z = 2 it starts at about
                // 0.08, still inside the segment.
                float z = rng.Range(2, 28);
                float x = side * rng.Range(12, 30);
                const Color leaves =
                    rng.NextDouble() < 0.5 ? Color{0.18f, 0.45f, 0.2f} : Color{0.3f, 0.55f, 0.18f};
                Tree(scenery, {x, 0, z}, rng.Range(3.5f, 7.f), leaves);
            }
        }
        if (variant == 1)
            for (float side : {-1.f, 1.f}) Lamp(scenery, side, 10);
    }
    if (group == 1) {
        // Hazard boards and cones on the verges for the dropping-truck road.
        for (float side : {-1.f, 1.f}) {
            scenery.AddBox({side * 8.f, 1.2f, 8}, {0.1f, 0.9f, 2.4f}, {0.95f, 0.55f, 0.1f});
            for (float z = 3; z < kLength; z += 5) {
                scenery.AddBox({side * 7.3f, 0.3f, z}, {0.35f, 0.6f, 0.35f}, {0.95f, 0.4f, 0.1f});
                scenery.AddBox({side * 7.3f, 0.4f, z}, {0.37f, 0.1f, 0.37f}, {0.95f, 0.95f, 0.95f});
            }
        }
    }
    // Kerb stones are 1 unit long and start every 2 units; z / 2 is the stone's index, so z = 0 is
    // white and z = 2 is red.
    if (group == 2) {
        // The boss road: open and dark, with red and white kerbs.
        for (float side : {-1.f, 1.f})
            for (float z = 0; z < kLength; z += 2)
                scenery.AddBox({side * 7.f, 0.05f, z + 0.5f}, {0.6f, 0.1f, 1.f},
                               int(z / 2) % 2 ? Color{0.85f, 0.1f, 0.1f} : Color{0.95f, 0.95f, 0.95f});
    }

    kv::SceneObject* road = MeshChild(e, root, "road", surface);
    auto* ground = road->AddComponent<kv::BoxCollider>();
    ground->size = {2 * kBarrierX + 10, 1, kLength};
    // Centre -0.5 with height 1 puts the top face at y = 0, level with the asphalt. At 22.5 wide
    // the box continues under the barriers and beyond.
    ground->center = {0, -0.5f, kLength / 2};
    MeshChild(e, root, "scenery", scenery);
    Barrier(e, root, -1);
    Barrier(e, root, 1);

    if (group == 3) {
        // A gantry crane over the road with two hooks, and a drum by the edge.
        const float z = variant == 0 ? 12.f : 20.f;
        kv::MeshBuilder crane;
        const Color steel{0.95f, 0.7f, 0.1f};
        for (float side : {-1.f, 1.f}) crane.AddBox({side * 7.6f, 3.5f, z}, {0.5f, 7.f, 0.5f}, steel);
        crane.AddBox({0, 7.1f, z}, {15.7f, 0.6f, 0.8f}, steel);
        // Variant 0 hangs its hooks over the two middle lanes, variant 1 over the two outer ones.
        const float hooks[2] = {CarMovement::TrackToX(variant == 0 ? 1 : 0),
                                CarMovement::TrackToX(variant == 0 ? 2 : 3)};
        // The cables end at y = 5.4, just above the crane nodes at 5.1.
        for (float x : hooks) crane.AddBox({x, 6.2f, z}, {0.05f, 1.6f, 0.05f}, {0.2f, 0.2f, 0.2f});
        MeshChild(e, root, "crane", crane);
        int n = 0;
        for (float x : hooks)
            Node(e, root, parts, "crane" + std::to_string(n++), ChestType::damage_crane, {x, 5.1f, z});
        // The drum stands at z = 20 on the right in variant 0 and at z = 28 on the left in variant
        // 1; a crane beyond z = 22 would push it off the segment.
        Node(e, root, parts, "drum", ChestType::drum, {(variant == 0 ? 1.f : -1.f) * 3.75f, 0.5f, z + 8});
    }
    AddRoadsideProps(e, root, "fast", group, variant);
    if (group == 3 && variant == 1) {
        // Gold to pick up under the cranes: a preset of chests on one piece in two.
        kv::SceneObject* spot = e.CreateObject("chestPreset", &root->transform());
        // Lane 1 has no hook in this variant, and z = 2 is 18 units short of the crane.
        spot->transform().setLocalPosition({CarMovement::TrackToX(1), 0, 2});
        auto* attach = spot->AddComponent<AttachChestPreset>();
        kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(e);
        // Names the library returns nothing for are skipped silently, so the list can end up
        // shorter or empty.
        for (const std::string& name : ChestPresetNames())
            if (kv::SceneObject* preset = lib.Get(name)) attach->presets.emplace_back(preset);
    }
    return root;
}

}  // namespace

// This is the library key and also the prefix of the mesh names; group 2, variant 1 gives
// "seg_fast_g2_v1".
std::string FastRoadSegmentName(int group, int variant) {
    return "seg_fast_g" + std::to_string(group) + "_v" + std::to_string(variant);
}

// The group is ignored. A third variant would need work in BuildSegment: in group 3 it would
// repeat variant 1's crane layout but get no chest preset.
int FastRoadVariants(int) {
    return 2;
}

void InstallRoadTemplates(kv::Engine& engine) {
    kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(engine);
    // The lambdas copy g and v because a stored builder can run after the loops have ended.
    for (int g = 0; g < kGroups; ++g)
        for (int v = 0; v < FastRoadVariants(g); ++v)
            lib.AddBuilder(FastRoadSegmentName(g, v),
                           [g, v](kv::Engine& e) { return BuildSegment(e, g, v); });
}
