/*
 * Holds the paint catalogue shared by the whole process: for every built-in car a free factory
 * paint followed by the common paint table. The constructor builds names, prices and materials
 * once, while ownership is read from the preference store separately. Each access through
 * instance() compares the profile's start count with that of the last load and rereads ownership
 * when they differ. Purchases update the flag in memory and the stored key together, and owning a
 * gold paint also grants the SWAG plates.
 */
#include "game/garage/CarpaintsContainers.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/render/Material.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/CarTemplates.h"
#include "game/garage/PaintMaterials.h"
#include "game/modes/Achievements.h"
#include "game/pickups/LicensePlatesManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/MainMenuControler.h"

using kv::Color;

namespace {

struct PaintRow {
    const char* name;
    int price;
    Color body;
    // Passed on as the surface finish; a value above 0.95 also turns the chrome parts to the body
    // colour.
    float finish;
    Color trim;  // spoilers and carbon parts
};

// The paints every car can wear after its own factory colour (paint 0). Paints 8 to 10 are the
// armoured finishes the run rewards with extra damage resistance on some cars.
const PaintRow kPaints[] = {
    {"Midnight Blue", 1500, {0.06f, 0.12f, 0.38f}, 0.7f, {0.05f, 0.05f, 0.07f}},
    {"Racing Red", 2000, {0.78f, 0.06f, 0.05f}, 0.8f, {0.08f, 0.08f, 0.08f}},
    {"Lime Rush", 2500, {0.45f, 0.85f, 0.1f}, 0.7f, {0.05f, 0.05f, 0.05f}},
    {"Snow White", 3000, {0.95f, 0.95f, 0.97f}, 0.9f, {0.15f, 0.15f, 0.18f}},
    {"Matte Black", 4000, {0.07f, 0.07f, 0.08f}, 0.1f, {0.6f, 0.05f, 0.05f}},
    {"Sunset Orange", 5000, {0.98f, 0.42f, 0.06f}, 0.8f, {0.08f, 0.08f, 0.08f}},
    {"Police Two-Tone", 6000, {0.1f, 0.12f, 0.16f}, 0.6f, {0.95f, 0.95f, 0.95f}},
    {"Desert Camo", 8000, {0.62f, 0.52f, 0.32f}, 0.2f, {0.3f, 0.26f, 0.16f}},
    {"Armour Plate", 12000, {0.36f, 0.38f, 0.4f}, 0.3f, {0.2f, 0.2f, 0.22f}},
    {"Armour Carbon", 20000, {0.12f, 0.12f, 0.13f}, 0.5f, {0.02f, 0.02f, 0.02f}},
    {"Gold Rush", 50000, {0.95f, 0.74f, 0.18f}, 1.0f, {0.55f, 0.4f, 0.08f}},
};

const Color kChrome{0.82f, 0.84f, 0.88f};

// Car 2, paint 9 and group "main" give "paint_2_9_main". All three parts are needed to keep one
// paint's surface from being taken for another's.
std::string MaterialName(int car, int j, const char* group) {
    return "paint_" + std::to_string(car) + "_" + std::to_string(j) + "_" + group;
}

Carpaint MakePaint(int car, int j, const char* name, int price, const Color& body, float finish,
                   const Color& trim) {
    Carpaint p;
    p.name = name;
    p.price = price;
    p.material = PaintMaterials::Surface(MaterialName(car, j, "main"), body, finish);
    // Spoilers stay close to the body, at 85% body and 15% trim. For Racing Red the red channel is
    // 0.78 - 0.7 * 0.15 = 0.675.
    p.spoilers =
        PaintMaterials::Surface(MaterialName(car, j, "spoilers"), Color::Lerp(body, trim, 0.15f), finish);
    p.carbon = PaintMaterials::Surface(MaterialName(car, j, "carbon"), trim, 0.4f);
    // Only Gold Rush, with finish 1.0, passes the test and gets gold brightwork; Snow White at 0.9
    // keeps the common chrome.
    p.chrom = PaintMaterials::Surface(MaterialName(car, j, "chrom"), finish > 0.95f ? body : kChrome, 0.9f);
    return p;
}

}  // namespace

// Built on the first call and refreshed on each one. A reload changes the flags in place, so
// pointers from list() and paint() survive it.
CarpaintsContainers& CarpaintsContainers::instance() {
    static CarpaintsContainers c;
    c.Refresh();
    return c;
}

CarpaintsContainers::CarpaintsContainers() {
    window = PaintMaterials::Surface("car_window", Color(0.12f, 0.17f, 0.25f), 0.9f);
    widmo = PaintMaterials::Ghost();
    for (int car = 0; car < CarPrefabsContainer::BuiltInCarCount; ++car) {
        Carpaints list;
        list.name = CarPrefabsContainer::BuiltInCarName(car);
        list.menuId = car;
        list.prefabId = car;
        list._Carpaints.push_back(
            MakePaint(car, 0, "Factory", 0, BuiltInCarPaint(car), 0.6f, {0.1f, 0.1f, 0.1f}));
        // Table paints start at 1 because 0 is the factory colour. This number is part of the
        // stored key, so inserting or reordering rows in kPaints would shift players' purchases to
        // other paints; new rows belong at the end.
        int j = 1;
        for (const PaintRow& r : kPaints) {
            list._Carpaints.push_back(MakePaint(car, j, r.name, r.price, r.body, r.finish, r.trim));
            ++j;
        }
        _CarpaintsContainers.push_back(std::move(list));
    }
}

// Car 2 and paint 5 give "CarpaintPossesion2index5". The spelling is part of the saved data, so
// correcting it would lose stored purchases.
std::string CarpaintsContainers::Key(int prefabId, int j) {
    return "CarpaintPossesion" + std::to_string(prefabId) + "index" + std::to_string(j);
}

Carpaints* CarpaintsContainers::list(int i) {
    return i >= 0 && i < int(_CarpaintsContainers.size()) ? &_CarpaintsContainers[size_t(i)] : nullptr;
}

// Null when either index is out of range, negative ones included, so callers must test the result.
Carpaint* CarpaintsContainers::paint(int i, int j) {
    Carpaints* l = list(i);
    return l && j >= 0 && j < int(l->_Carpaints.size()) ? &l->_Carpaints[size_t(j)] : nullptr;
}

int CarpaintsContainers::count(int i) {
    Carpaints* l = list(i);
    return l ? int(l->_Carpaints.size()) : 0;
}

void CarpaintsContainers::Refresh() {
    if (loadedAt_ != GameSettings::StartCount()) load();
}

void CarpaintsContainers::load() {
    // Stamped before the work, so a nested instance() call during the load sees a current
    // catalogue and does not start another.
    loadedAt_ = GameSettings::StartCount();
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    bool repair = false;
    if (s.GetInt("bugRC_b", 0) == 0 && GameSettings::totalGames() > 0) {
        repair = true;
        s.SetInt("bugRC_b", 1);
    }
    bool gold = false;
    for (Carpaints& l : _CarpaintsContainers) {
        for (size_t j = 0; j < l._Carpaints.size(); ++j) {
            Carpaint& p = l._Carpaints[j];
            // A missing key reads as 0, meaning not owned. The flag is overwritten, so nothing
            // carries over from a previous profile.
            p.posession = s.GetInt(Key(l.prefabId, int(j)), 0) == 1;
            if (!p.posession && repair && s.GetInt(Key(l.menuId, int(j)), 0) == 1) {
                p.posession = true;
                // Copies the purchase to the prefabId key, so later loads find it without the
                // repair step.
                s.SetInt(Key(l.prefabId, int(j)), 1);
            }
            // Forced on after reading, so the factory paint is owned even when the store has no
            // key for it.
            if (j == 0) p.posession = true;
            if (p.posession && p.isGold()) gold = true;
        }
    }
    // Granted on every load that finds a gold paint, and once after the loop however many cars
    // have one.
    if (gold) LicensePlatesManager::GetPlatesForType(LicensePlateEnum::SWAG);
}

// Writes every paint of every car, including 0 for those not owned, so memory must be loaded
// before this is called.
void CarpaintsContainers::save() {
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    for (Carpaints& l : _CarpaintsContainers)
        for (size_t j = 0; j < l._Carpaints.size(); ++j)
            s.SetInt(Key(l.prefabId, int(j)), l._Carpaints[j].posession ? 1 : 0);
}

// Takes no payment and does not look at the price; that is up to the caller. An unknown car or
// paint leaves everything unchanged.
void CarpaintsContainers::buyAndSave(int i, int j) {
    Carpaints* l = list(i);
    Carpaint* p = paint(i, j);
    if (!l || !p) return;
    p->posession = true;
    if (p->isGold()) {
        LicensePlatesManager::GetPlatesForType(LicensePlateEnum::SWAG);
        Achievements::checkAndSet(17);
        if (MainMenuControler* m = MainMenuControler::instance()) m->checkAchievements();
    }
    Achievements::checkAndSet(16);
    kv::PrefsStore::Instance().SetInt(Key(l->prefabId, j), 1);
}
