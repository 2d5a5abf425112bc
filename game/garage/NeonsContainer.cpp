/*
 * Fills a fixed list of glows once, on first use, and keeps each entry's ownership flag in step
 * with the preferences store. Every call to instance() compares the start count of the last load
 * with the current one and rereads the flags when they differ. A purchase sets the flag in memory
 * and writes its key at once, so a later reload finds it.
 */
#include "game/garage/NeonsContainer.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/render/Material.h"
#include "game/garage/PaintMaterials.h"
#include "game/modes/Achievements.h"
#include "game/profile/GameSettings.h"

namespace {
// A row's position is the neon's id and part of its stored key, so inserting or reordering rows
// would move saved purchases to other neons.
struct NeonRow {
    const char* name;
    int price;
    kv::Color glow;
};
// Neon 0 glows black: an additive glow of black adds nothing, so the car shows no neon.
const NeonRow kNeons[] = {
    {"No Neon", 0, {0, 0, 0}},
    {"Ice Blue", 2000, {0.08f, 0.3f, 0.55f}},
    {"Toxic Green", 3000, {0.12f, 0.5f, 0.08f}},
    {"Hot Pink", 4000, {0.5f, 0.08f, 0.35f}},
    {"Ultra Violet", 6000, {0.28f, 0.08f, 0.5f}},
    {"Lava Orange", 8000, {0.5f, 0.22f, 0.02f}},
    {"Siren Red", 10000, {0.55f, 0.03f, 0.03f}},
};
}  // namespace

NeonsContainer& NeonsContainer::instance() {
    static NeonsContainer c;
    c.Refresh();
    return c;
}

NeonsContainer::NeonsContainer() {
    for (const NeonRow& r : kNeons) {
        Neon n;
        n.name = r.name;
        n.price = r.price;
        n.material = PaintMaterials::Glow(std::string("neon_") + r.name, r.glow);
        Neons.push_back(std::move(n));
    }
}

Neon* NeonsContainer::at(int i) {
    return i >= 0 && i < count() ? &Neons[size_t(i)] : nullptr;
}

void NeonsContainer::Refresh() {
    if (loadedAt_ != GameSettings::StartCount()) load();
}

void NeonsContainer::load() {
    loadedAt_ = GameSettings::StartCount();
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    for (int i = 0; i < count(); ++i)
        Neons[size_t(i)].posession = i == 0 || s.GetInt("NeonPossesion" + std::to_string(i), 0) == 1;
}

void NeonsContainer::save() {
    for (int i = 0; i < count(); ++i)
        kv::PrefsStore::Instance().SetInt("NeonPossesion" + std::to_string(i), Neons[size_t(i)].posession);
}

// Does not charge the price. An index outside the list changes nothing.
void NeonsContainer::buyAndSave(int i) {
    Neon* n = at(i);
    if (!n) return;
    n->posession = true;
    kv::PrefsStore::Instance().SetInt("NeonPossesion" + std::to_string(i), 1);
    Achievements::checkAndSet(16);
}
