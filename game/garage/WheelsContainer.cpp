/*
 * Builds one combined tyre-and-rim mesh per wheel set from a small table, once, on first use, and
 * tracks which sets the player owns. The sets can share one material because their colours sit in
 * the meshes. Each call to instance() rereads ownership from the preferences store if the start
 * count has changed since the last load, while a purchase updates both the flag and its stored
 * key.
 */
#include "game/garage/WheelsContainer.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/prefs/PrefsStore.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/garage/CarTemplates.h"
#include "game/garage/PaintMaterials.h"
#include "game/modes/Achievements.h"
#include "game/profile/GameSettings.h"

using kv::Color;

namespace {

// A row's position is the set's id and part of its stored key, so new rows belong at the end;
// reordering would move saved purchases to other sets.
struct RimRow {
    const char* name;
    int price;
    Color rim;
    int spokes;       // 0 = a solid disc
    float rimRadius;  // share of the tyre's radius
};

const RimRow kRims[] = {
    {"Steelies", 0, {0.55f, 0.56f, 0.58f}, 0, 0.55f},
    {"Chrome Star", 3000, {0.9f, 0.92f, 0.95f}, 5, 0.7f},
    {"Black Mamba", 5000, {0.05f, 0.05f, 0.06f}, 6, 0.72f},
    {"Red Devil", 8000, {0.8f, 0.05f, 0.05f}, 3, 0.7f},
    {"Turbine", 12000, {0.2f, 0.5f, 0.9f}, 10, 0.75f},
    {"Gold Deep Dish", 25000, {0.95f, 0.75f, 0.2f}, 8, 0.8f},
};

// A tyre along the x axis with a rim face on both sides: a disc, or a hub with spokes.
std::shared_ptr<kv::Mesh> RimMesh(const RimRow& r, const std::string& name) {
    const float R = CarTuning::WheelRadius, W = 0.26f;
    kv::MeshBuilder b;
    b.AddCylinder({0, 0, 0}, R, W, {0.07f, 0.07f, 0.07f}, 0, 16);
    for (float side : {-1.f, 1.f}) {
        // The face centre lies just outside the tyre wall: 0.13 + 0.006 = 0.136, so the 0.012
        // thick solid disc starts flush at 0.13 and ends at 0.142.
        const float x = side * (W / 2 + 0.006f);
        if (r.spokes == 0) {
            b.AddCylinder({x, 0, 0}, R * r.rimRadius, 0.012f, r.rim, 0, 12);
            continue;
        }
        // This darkened disc is the backing seen between the spokes. The hub and spokes are
        // centred 0.006 and 0.008 further out, so they stand proud of it.
        b.AddCylinder({x, 0, 0}, R * r.rimRadius, 0.008f, Color::Lerp(Color::black(), r.rim, 0.35f), 0, 14);
        b.AddCylinder({x + side * 0.006f, 0, 0}, R * 0.18f, 0.014f, r.rim, 0, 8);
        for (int k = 0; k < r.spokes; ++k) {
            const float a = 6.2831853f * float(k) / float(r.spokes);
            const float d = R * r.rimRadius * 0.5f;
            kv::Mesh spoke = *kv::Mesh::Box({0.014f, 0.035f, R * r.rimRadius});
            // The spoke's long side is z. Turning it by -a about x points it along (sin a, cos a)
            // in y and z, the same direction it is moved in. Its centre is half a rim radius out,
            // so it reaches from the wheel's centre to the rim's edge.
            kv::Mat4 m =
                glm::translate(kv::Mat4(1), kv::Vec3(x + side * 0.008f, std::sin(a) * d, std::cos(a) * d)) *
                glm::rotate(kv::Mat4(1), -a, kv::Vec3(1, 0, 0));
            b.Add(spoke, m, r.rim);
        }
    }
    return b.Build(name);
}

}  // namespace

WheelsContainer& WheelsContainer::instance() {
    static WheelsContainer c;
    c.Refresh();
    return c;
}

WheelsContainer::WheelsContainer() {
    auto mat = PaintMaterials::Surface("wheels", Color::white(), 0.5f);
    for (const RimRow& r : kRims) {
        WheelSet w;
        w.name = r.name;
        w.price = r.price;
        w.mesh = RimMesh(r, std::string("wheels_") + r.name);
        w.material = mat;
        Wheels.push_back(std::move(w));
    }
    // The ghost wheel stays outside Wheels, so at(), load() and save() do not reach it. It borrows
    // the mesh of set 0 and so must be filled after the loop.
    phantomWheel.name = "phantom";
    phantomWheel.price = 0;
    phantomWheel.mesh = Wheels[0].mesh;
    phantomWheel.material = PaintMaterials::Ghost();
}

WheelSet* WheelsContainer::at(int i) {
    return i >= 0 && i < count() ? &Wheels[size_t(i)] : nullptr;
}

void WheelsContainer::Refresh() {
    if (loadedAt_ != GameSettings::StartCount()) load();
}

void WheelsContainer::load() {
    loadedAt_ = GameSettings::StartCount();
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    for (int i = 0; i < count(); ++i)
        Wheels[size_t(i)].possesion = i == 0 || s.GetInt("WheelsPossesion" + std::to_string(i), 0) == 1;
}

void WheelsContainer::save() {
    for (int i = 0; i < count(); ++i)
        kv::PrefsStore::Instance().SetInt("WheelsPossesion" + std::to_string(i), Wheels[size_t(i)].possesion);
}

// Does not charge the price. An index outside the list changes nothing.
void WheelsContainer::buyAndSave(int i) {
    WheelSet* w = at(i);
    if (!w) return;
    w->possesion = true;
    kv::PrefsStore::Instance().SetInt("WheelsPossesion" + std::to_string(i), 1);
    Achievements::checkAndSet(16);
}
