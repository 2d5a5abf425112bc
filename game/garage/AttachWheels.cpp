/*
 * Keeps a requested set number and turns it into meshes later. The setters only change wheelSet;
 * Rebuild, run from Update, compares it with the set last built and calls Show when they differ.
 * The ghost look goes round that comparison: TurnOnWidmo shows the phantom set at once, and
 * Rebuild then stays idle until TurnOffWidmo.
 */
#include "game/garage/AttachWheels.h"

#include "engine/render/Renderer.h"
#include "game/garage/WheelsContainer.h"

namespace {
// With 5 sets, -1 becomes 4 and 5 becomes 0; an empty container gives 0 instead of a division by
// zero.
int Wrap(int i, int n) {
    return n > 0 ? ((i % n) + n) % n : 0;
}
}  // namespace

int AttachWheels::setFromIndex(int index) {
    wheelSet = Wrap(index, WheelsContainer::instance().count());
    return wheelSet;
}

int AttachWheels::setLoop(int times) {
    const int n = WheelsContainer::instance().count();
    for (int i = 0; i < times; ++i) wheelSet = Wrap(wheelSet + 1, n);
    return wheelSet;
}

int AttachWheels::setPreviousLoop(int times) {
    const int n = WheelsContainer::instance().count();
    for (int i = 0; i < times; ++i) wheelSet = Wrap(wheelSet - 1, n);
    return wheelSet;
}

int AttachWheels::setValid() {
    WheelsContainer& c = WheelsContainer::instance();
    wheelSet = Wrap(wheelSet, c.count());
    while (wheelSet > 0 && !c.at(wheelSet)->possesion) --wheelSet;
    return wheelSet;
}

void AttachWheels::TurnOnWidmo() {
    refresh = false;
    ghost_ = true;
    Show(true);
}

void AttachWheels::TurnOffWidmo() {
    ghost_ = false;
    // If the set number has not changed, Rebuild would see nothing to do and the ghost wheels
    // would stay.
    refresh = true;
}

void AttachWheels::Update() {
    Rebuild();
}

void AttachWheels::Rebuild() {
    if (ghost_ || (!refresh && wheelSet == _currentWheelSet)) return;
    refresh = false;
    wheelSet = Wrap(wheelSet, WheelsContainer::instance().count());
    _currentWheelSet = wheelSet;
    Show(false);
}

void AttachWheels::Show(bool ghost) {
    WheelsContainer& c = WheelsContainer::instance();
    const WheelSet* set = ghost ? &c.phantomWheel : c.at(wheelSet);
    if (!set) return;
    ++builds_;
    for (size_t i = 0; i < wheelAnchors.size(); ++i) {
        kv::SceneObject* a = wheelAnchors[i].get();
        if (!a) continue;
        kv::MeshRenderer* r = a->GetComponent<kv::MeshRenderer>();
        if (!r) r = a->AddComponent<kv::MeshRenderer>();
        r->mesh = set->mesh;
        r->setSharedMaterial(set->material);
        // The two factors multiply: WheelScale 2 with frontWheelScale 0.5 gives 1 in front and 2
        // behind.
        float s = WheelScale * (i < 2 ? frontWheelScale : 1.f);
        // The rims are drawn on both faces, so the right-hand wheels need no mirroring.
        a->transform().setLocalScale(kv::Vec3(s));
    }
}
