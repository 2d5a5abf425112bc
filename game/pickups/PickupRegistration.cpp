/*
 * Registers the pickup components by name and builds the chest templates in code from boxes and
 * cylinders. InstallPickupTemplates gives the engine's TemplateLibrary a builder for each listed
 * kind and each preset: a chest builder runs BuildChest, which makes the rigid body, the coloured
 * mesh and two colliders, and a preset builder runs BuildPreset, which makes empty slots.
 * ChestTemplateName ties the chest side together, since its string serves as library key, template
 * name and mesh name.
 */
#include "game/pickups/PickupRegistration.h"

#include <memory>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/mobs/CollisionLayers.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/pickups/ChestManager.h"
#include "game/pickups/ChestsPreset.h"
#include "game/pickups/CoinReward.h"
#include "game/pickups/GenerateChests.h"

using kv::Color;
using kv::Vec3;

// The quoted names are what data files refer to, so they must stay exactly as spelled, "probality"
// included, even if the C++ member behind one is renamed.
void RegisterPickupComponents() {
    using kv::ComponentRegistry;
    using CGT = ChestManager::ChestGenerationType;
    ComponentRegistry::RegisterEnum<CGT>(
        "ChestGenerationType", {{"NORMAL", CGT::NORMAL}, {"PLANE", CGT::PLANE}, {"GOLDRUN", CGT::GOLDRUN}});
    using CR = CoinReward::CoinRewards;
    ComponentRegistry::RegisterEnum<CR>(
        "CoinRewards",
        {{"a100", CR::a100}, {"a1000", CR::a1000}, {"a10000", CR::a10000}, {"a500", CR::a500}});
    ComponentRegistry::Register<ChestManager>("ChestManager").Field("chests", &ChestManager::chests);
    ComponentRegistry::Register<ChestBehaviour>("ChestBehaviour")
        .Field("chestType", &ChestBehaviour::chestType)
        .Field("lane", &ChestBehaviour::lane)
        .Field("speedCoefficient", &ChestBehaviour::speedCoefficient);
    ComponentRegistry::Register<GenerateChests>("GenerateChests")
        .Field("spawnDelay", &GenerateChests::spawnDelay)
        .Field("spawnIntervalMin", &GenerateChests::spawnIntervalMin)
        .Field("spawnIntervalMax", &GenerateChests::spawnIntervalMax)
        .Field("chestGenType", &GenerateChests::chestGenType)
        .Field("probality", &GenerateChests::probality);
    ComponentRegistry::Register<ChestsPreset>("ChestsPreset")
        .Field("goldenChests", &ChestsPreset::goldenChests);
    ComponentRegistry::Register<AttachChestPreset>("AttachChestPreset")
        .Field("presets", &AttachChestPreset::presets);
    ComponentRegistry::Register<CoinReward>("CoinReward")
        .Field("coinRewardType", &CoinReward::coinRewardType)
        .Field("rewardValueText", &CoinReward::rewardValueText);
    ComponentRegistry::Register<testRandomChest>("testRandomChest")
        .Field("probality", &testRandomChest::probality)
        .Field("draws", &testRandomChest::draws);
}

std::string ChestTemplateName(ChestType type) {
    switch (type) {
        case ChestType::gold:
            return "Chest_gold";
        case ChestType::boost:
            return "Chest_boost";
        case ChestType::damage:
            return "Chest_damage";
        case ChestType::damage_air:
            return "Chest_damage_air";
        case ChestType::damage_crane:
            return "Chest_damage_crane";
        case ChestType::health:
            return "Chest_health";
        case ChestType::MB:
            return "Chest_MB";
        case ChestType::drum:
            return "Chest_drum";
        // Any kind without a case of its own shares this name. InstallPickupTemplates lists only
        // the kinds named above.
        default:
            return "Chest_explosive";
    }
}

namespace {

// One white material serves all the kinds, because the colours that tell them apart are given to
// the mesh builder.
std::shared_ptr<kv::Material> ChestMaterial() {
    // Weak, so this cache does not keep the material alive by itself: while someone holds it each
    // call returns the same one, and after the last holder lets go the next call creates a new
    // one.
    static std::weak_ptr<kv::Material> shared;
    if (auto m = shared.lock()) return m;
    auto m = kv::Material::Create("Custom/bend no-lm", Color::white());
    m->name = "Chests";
    shared = m;
    return m;
}

// A crate of the kind's look, with a trigger the car touches and a solid body that only meets the road.
kv::SceneObject* BuildChest(kv::Engine& e, ChestType type) {
    kv::SceneObject* root = e.CreateTemplate(ChestTemplateName(type));
    root->layer = CollisionLayers::PowerUp;
    root->tag = "Chest";
    auto* rb = root->AddComponent<kv::Rigidbody>();
    rb->mass = type == ChestType::damage_crane || type == ChestType::drum ? 40.f : 1.f;
    // Thrown chests roll on ahead of the traffic but slower than the car, so it can catch them;
    // crane chests and drums drop like the weights they are.
    const bool heavy = type == ChestType::damage_crane || type == ChestType::drum;
    rb->drag = heavy ? 0.2f : 6.f;
    rb->angularDrag = 2;
    auto* cb = root->AddComponent<ChestBehaviour>();
    cb->chestType = type;
    cb->lane = -1;

    // Edge of the basic crate. A kind that needs another size sets it in its case, before its
    // shapes are added, because both the mesh and the colliders further down are measured from it.
    float size = 1.1f;
    kv::MeshBuilder b;
    const Color dark{0.12f, 0.12f, 0.13f};
    switch (type) {
        case ChestType::gold: {
            const Color gold{1.f, 0.78f, 0.12f};
            b.AddBox({0, 0, 0}, Vec3(size), gold);
            // The bands are 0.04 wider than the crate, so they stand out 0.02 on each side instead
            // of lying in the same plane as its faces, where the two surfaces would flicker.
            for (float y : {-0.35f, 0.35f})
                b.AddBox({0, y, 0}, {size + 0.04f, 0.12f, size + 0.04f}, {0.55f, 0.35f, 0.05f});
            // The lid's centre is half its height above the crate's top: 0.55 + 0.06 = 0.61, so it
            // rests on the top face.
            b.AddCylinder({0, size * 0.5f + 0.06f, 0}, 0.3f, 0.12f, {1.f, 0.92f, 0.4f}, 1);
            break;
        }
        // The can is 1.2 tall but size stays 1.1, so its solid box ends 0.05 short of the can at
        // top and bottom.
        case ChestType::boost: {
            b.AddCylinder({0, 0, 0}, 0.45f, 1.2f, {0.1f, 0.45f, 1.f}, 1, 16);
            b.AddCylinder({0, 0, 0}, 0.47f, 0.25f, {0.9f, 0.95f, 1.f}, 1, 16);
            b.AddCylinder({0, 0.7f, 0}, 0.18f, 0.2f, {0.7f, 0.75f, 0.8f}, 1);
            break;
        }
        case ChestType::health: {
            b.AddBox({0, 0, 0}, Vec3(size), {0.95f, 0.95f, 0.95f});
            // Two crossed bars on each of the four upright faces, first the pair facing z, then
            // the pair facing x. Centred at 0.56 and 0.02 thick, a bar reaches from the face at
            // 0.55 out to 0.57.
            for (float s : {-1.f, 1.f}) {
                b.AddBox({0, 0, s * (size * 0.5f + 0.01f)}, {0.7f, 0.22f, 0.02f}, {0.9f, 0.1f, 0.1f});
                b.AddBox({0, 0, s * (size * 0.5f + 0.01f)}, {0.22f, 0.7f, 0.02f}, {0.9f, 0.1f, 0.1f});
                b.AddBox({s * (size * 0.5f + 0.01f), 0, 0}, {0.02f, 0.7f, 0.22f}, {0.9f, 0.1f, 0.1f});
                b.AddBox({s * (size * 0.5f + 0.01f), 0, 0}, {0.02f, 0.22f, 0.7f}, {0.9f, 0.1f, 0.1f});
            }
            // The top gets its cross too; the underside is left plain.
            b.AddBox({0, size * 0.5f + 0.01f, 0}, {0.7f, 0.02f, 0.22f}, {0.9f, 0.1f, 0.1f});
            b.AddBox({0, size * 0.5f + 0.01f, 0}, {0.22f, 0.02f, 0.7f}, {0.9f, 0.1f, 0.1f});
            break;
        }
        case ChestType::damage:
        case ChestType::damage_air: {
            const bool air = type == ChestType::damage_air;
            size = air ? 1.3f : 1.1f;
            // Four stripes follow, spread evenly from 0.15 above the bottom to 0.15 below the top.
            // For size 1.1 their heights are -0.4, -0.13, 0.13 and 0.4, red first and then
            // alternating with yellow.
            b.AddBox({0, 0, 0}, Vec3(size), air ? Color{0.3f, 0.05f, 0.35f} : dark);
            // Hazard stripes all round: yellow and black.
            for (int i = 0; i < 4; ++i)
                b.AddBox({0, -size * 0.5f + 0.15f + i * (size - 0.3f) / 3.f, 0},
                         {size + 0.04f, 0.1f, size + 0.04f},
                         i % 2 ? Color{0.95f, 0.8f, 0.05f} : Color{0.9f, 0.1f, 0.05f});
            break;
        }
        // This crate is not a cube, so its collider sizes are written out below instead of coming
        // from size. A change to the 2.2 x 1.6 x 1.6 box here has to be repeated there.
        case ChestType::damage_crane: {
            size = 1.6f;
            b.AddBox({0, 0, 0}, {2.2f, 1.6f, 1.6f}, {0.85f, 0.35f, 0.08f});
            for (float x : {-0.75f, 0.f, 0.75f})
                b.AddBox({x, 0, 0}, {0.1f, 1.64f, 1.64f}, {0.5f, 0.2f, 0.05f});
            // A block on the roof, from 0.8 to 1.1 in height; it is only for show, as both
            // colliders end below its top.
            b.AddBox({0, 0.95f, 0}, {0.2f, 0.3f, 0.2f}, dark);
            break;
        }
        case ChestType::MB: {
            b.AddBox({0, 0, 0}, Vec3(size), {0.55f, 0.15f, 0.85f});
            b.AddCylinder({0, size * 0.5f + 0.05f, 0}, 0.35f, 0.1f, {1.f, 1.f, 0.3f}, 1);
            // A tall bar with a small block under it, placed on the +z face only, so the mark is
            // seen from one side.
            b.AddBox({0, 0.05f, size * 0.5f + 0.01f}, {0.15f, 0.45f, 0.02f}, {1.f, 1.f, 0.3f});
            b.AddBox({0, -0.32f, size * 0.5f + 0.01f}, {0.15f, 0.12f, 0.02f}, {1.f, 1.f, 0.3f});
            break;
        }
        case ChestType::drum: {
            size = 1.2f;
            b.AddCylinder({0, 0, 0}, 0.55f, 1.2f, {0.8f, 0.1f, 0.08f}, 1, 16);
            for (float y : {-0.3f, 0.3f}) b.AddCylinder({0, y, 0}, 0.57f, 0.08f, {0.3f, 0.3f, 0.3f}, 1, 16);
            break;
        }
        default:
            b.AddBox({0, 0, 0}, Vec3(size), dark);
            break;
    }
    root->AddComponent<kv::MeshFilter>()->setMesh(b.Build(ChestTemplateName(type)));
    root->AddComponent<kv::MeshRenderer>()->setSharedMaterial(ChestMaterial());

    // What the car touches: a little larger than the crate, so a brush counts.
    auto* touch = root->AddComponent<kv::BoxCollider>();
    // Wide enough that a car in an outer lane picks up the chests that line the road.
    touch->size = type == ChestType::damage_crane ? Vec3(2.3f, 1.7f, 1.7f)
                                                  : Vec3(size + 0.6f, size + 0.3f, size + 0.3f);
    // A trigger reports the contact without pushing back, so the car is not slowed by the larger
    // box. For a 1.1 crate that box is 1.7 wide and 1.4 high and deep.
    touch->isTrigger = true;
    // The solid box needs an object of its own because a layer belongs to the whole object, and
    // the root's is already PowerUp. The tag is repeated so that either collider is recognised as
    // a chest.
    kv::SceneObject* solid = e.CreateObject("Body", &root->transform());
    solid->layer = CollisionLayers::ChestBody;
    solid->tag = "Chest";
    auto* box = solid->AddComponent<kv::BoxCollider>();
    box->size = type == ChestType::damage_crane ? Vec3(2.2f, 1.6f, 1.6f) : Vec3(size);
    return root;
}

// A group of chest slots for a road piece: `slots` positions relative to the piece's node.
kv::SceneObject* BuildPreset(kv::Engine& e, const char* name, const std::vector<Vec3>& slots) {
    kv::SceneObject* root = e.CreateTemplate(name);
    auto* preset = root->AddComponent<ChestsPreset>();
    int i = 0;
    for (const Vec3& at : slots) {
        kv::SceneObject* slot = e.CreateObject("slot" + std::to_string(i++), &root->transform());
        slot->transform().setLocalPosition(at);
        // Slots are listed in the order given, which is also the order of their numbered names.
        // They are bare positions; no chest is made here.
        preset->goldenChests.emplace_back(slot);
    }
    return root;
}

}  // namespace

// These must match the names InstallPickupTemplates registers; a new preset has to be added in
// both places.
std::vector<std::string> ChestPresetNames() {
    return {"ChestPreset_line", "ChestPreset_zigzag"};
}

void InstallPickupTemplates(kv::Engine& engine) {
    kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(engine);
    // Each builder captures its kind by value, since the loop variable is gone once the loop ends.
    for (ChestType t : {ChestType::gold, ChestType::boost, ChestType::damage, ChestType::damage_air,
                        ChestType::damage_crane, ChestType::health, ChestType::MB, ChestType::drum})
        lib.AddBuilder(ChestTemplateName(t), [t](kv::Engine& e) { return BuildChest(e, t); });
    // A line of chests down one lane, and a zigzag across the two middle lanes.
    lib.AddBuilder("ChestPreset_line", [](kv::Engine& e) {
        std::vector<Vec3> slots;
        // Four slots 3 apart, at z 0, 3, 6 and 9. At height 0.675 a 1.1 crate has its underside
        // 0.125 above the node.
        for (int i = 0; i < 4; ++i) slots.push_back({0, 0.675f, i * 3.f});
        return BuildPreset(e, "ChestPreset_line", slots);
    });
    lib.AddBuilder("ChestPreset_zigzag", [](kv::Engine& e) {
        std::vector<Vec3> slots;
        // Even slots go to x -1.25 and odd ones to 1.25, at z 0, 3.5, 7 and 10.5.
        for (int i = 0; i < 4; ++i) slots.push_back({i % 2 ? 1.25f : -1.25f, 0.675f, i * 3.5f});
        return BuildPreset(e, "ChestPreset_zigzag", slots);
    });
}
