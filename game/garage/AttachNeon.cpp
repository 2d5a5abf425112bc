/*
 * Moves materialId within the shared neon list and puts that neon's material on the car's glow
 * objects. The setters all end in apply(), so the look follows the number. LateUpdate works apart
 * from them and only holds the glow object at its height.
 */
#include "game/garage/AttachNeon.h"

#include "engine/render/Renderer.h"
#include "game/garage/NeonsContainer.h"

int AttachNeon::setFromIndex(int index) {
    materialId = index >= 0 && index < NeonsContainer::instance().count() ? index : 0;
    apply();
    return materialId;
}

int AttachNeon::setNext(int) {
    const int n = std::max(NeonsContainer::instance().count(), 1);
    materialId = (materialId + 1) % n;
    apply();
    return materialId;
}

int AttachNeon::setPrevious() {
    const int n = std::max(NeonsContainer::instance().count(), 1);
    // Adding n keeps the result from going negative: with 6 neons, a step back from 0 gives -1 % 6
    // = -1, then 5.
    materialId = ((materialId - 1) % n + n) % n;
    apply();
    return materialId;
}

int AttachNeon::setValid() {
    NeonsContainer& c = NeonsContainer::instance();
    // The walk down needs a number inside the list; it stops at neon 0 without asking whether that
    // one is owned.
    if (materialId < 0 || materialId >= c.count()) materialId = 0;
    while (materialId > 0 && !c.at(materialId)->posession) --materialId;
    apply();
    return materialId;
}

void AttachNeon::apply() {
    Neon* n = NeonsContainer::instance().at(materialId);
    if (!n) return;
    for (auto& h : objectsToPaint)
        if (kv::SceneObject* o = h.get()) {
            // No glow at all for neon 0 rather than a black quad drawn for nothing.
            o->SetActive(materialId != 0);
            if (auto* r = o->GetComponent<kv::MeshRenderer>()) r->setSharedMaterial(n->material);
        }
}

void AttachNeon::LateUpdate() {
    kv::SceneObject* o = neon.get();
    if (!o) return;
    kv::Vec3 p = o->transform().localPosition();
    o->transform().setLocalPosition(kv::Vec3(p.x, neonY, p.z));
}
