/*
 * Turns a paint number into materials spread over the car's object trees. The setters move
 * materialId within the paints that carIndex selects, then call updateMaterial, which fetches that
 * paint and hands each group of objects to Put. While the ghost look is on, updateMaterial returns
 * early: the number still changes, but its paint shows only once TurnOfWidmo repaints. Awake takes
 * carIndex from the car's record, so the setters belong after it.
 */
#include "game/garage/CarPaintChange.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/garage/CarpaintsContainers.h"
#include "game/player/Parametrs.h"

namespace {
// Walks the tree in place rather than collecting its renderers: a car's paint is put on when it
// comes onto the road, and that must not allocate.
void PutTree(const kv::SceneObject& o, const std::shared_ptr<kv::Material>& m) {
    for (const auto& c : o.components())
        if (auto* r = dynamic_cast<kv::MeshRenderer*>(c.get())) r->setSharedMaterial(m);
    for (kv::Transform* ch : o.transform().children()) PutTree(ch->gameObject(), m);
}

void Put(const kv::Handle<kv::SceneObject>& h, const std::shared_ptr<kv::Material>& m) {
    if (kv::SceneObject* o = h.get(); o && m) PutTree(*o, m);
}

void Put(const std::vector<kv::Handle<kv::SceneObject>>& objects, const std::shared_ptr<kv::Material>& m) {
    for (const auto& h : objects) Put(h, m);
}
}  // namespace

void CarPaintChange::Awake() {
    if (Parametrs* p = gameObject().GetComponent<Parametrs>()) carIndex = p->menuId;
}

int CarPaintChange::count() const {
    return CarpaintsContainers::instance().count(carIndex);
}

int CarPaintChange::setFromIndex(int index) {
    materialId = index >= 0 && index < count() ? index : 0;
    updateMaterial();
    return materialId;
}

int CarPaintChange::setLoop() {
    // The floor of 1 avoids a division by zero for a car with no paints and leaves materialId at
    // 0.
    const int n = std::max(count(), 1);
    materialId = (materialId + 1) % n;
    updateMaterial();
    return materialId;
}

int CarPaintChange::setNext(int) {
    return setLoop();
}

int CarPaintChange::setPreviousLoop() {
    const int n = std::max(count(), 1);
    materialId = ((materialId - 1) % n + n) % n;
    updateMaterial();
    return materialId;
}

int CarPaintChange::setValid() {
    CarpaintsContainers& c = CarpaintsContainers::instance();
    if (materialId < 0 || materialId >= count()) materialId = 0;
    // Starting at 4 with 3 not owned and 4 missing, the walk stops at 2 if that is owned; paint 0
    // ends it without a check.
    while (materialId > 0) {
        Carpaint* p = c.paint(carIndex, materialId);
        if (p && p->posession) break;
        --materialId;
    }
    updateMaterial();
    return materialId;
}

void CarPaintChange::updateMaterial() {
    if (widmo_) return;  // the ghost look stays until it is switched off
    CarpaintsContainers& c = CarpaintsContainers::instance();
    Carpaint* p = c.paint(carIndex, materialId);
    if (!p) return;
    // Put covers whole trees, so where one listed object sits under another the later call wins.
    // The window comes last and keeps its glass even inside a body tree.
    Put(objectsToPaint_main, p->material);
    Put(objectsToPaint_spoilers, p->spoilers);
    Put(objectsToPaint_chrom, p->chrom);
    Put(objectsToPaint_carbon, p->carbon);
    Put(window, c.window);
}

void CarPaintChange::TurnOnWidmo() {
    CarpaintsContainers& c = CarpaintsContainers::instance();
    for (auto* group :
         {&objectsToPaint_main, &objectsToPaint_spoilers, &objectsToPaint_chrom, &objectsToPaint_carbon})
        Put(*group, c.widmo);
    Put(window, c.widmo);
    widmo_ = true;
}

void CarPaintChange::TurnOfWidmo() {
    // Cleared first, or updateMaterial would return at once and leave the ghost material on.
    widmo_ = false;
    updateMaterial();
}
