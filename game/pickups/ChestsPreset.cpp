/*
 * Places pooled chests on the slots of a road piece and lets them go again. AttachChestPreset
 * keeps an inactive copy of each preset from Awake on, shows a random one in OnEnable and has its
 * ChestsPreset fill the slots; OnDisable undoes this. made_ runs parallel to presets, so one index
 * serves both. Disable only detaches the chests and doesn't discharge them, so their pools still
 * count them as in use.
 */
#include "game/pickups/ChestsPreset.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/pickups/ChestManager.h"

void ChestsPreset::Prepare() {
    chests.reserve(goldenChests.size());
    transform().reserveChildren(transform().childCount() + goldenChests.size());
}

void ChestsPreset::Init() {
    ChestManager* cm = ChestManager::instance();
    if (!cm) return;
    chests.clear();
    chests.reserve(goldenChests.size());
    for (const kv::Handle<kv::SceneObject>& slot : goldenChests) {
        kv::SceneObject* s = slot.get();
        if (!s) continue;
        kv::SceneObject* chest =
            cm->GetFree(kv::Random::value() < 0.95f ? ChestType::gold : ChestType::boost);
        if (!chest) break;
        chest->transform().SetPositionAndRotation(s->transform().position(), s->transform().rotation());
        chest->transform().SetParent(&transform(), true);
        if (ChestBehaviour* cb = chest->GetComponent<ChestBehaviour>()) {
            cb->SetUpStacionaryBase();
            cb->Active();
        } else {
            chest->SetActive(true);
        }
        chests.emplace_back(chest);
    }
}

void ChestsPreset::Disable() {
    // A chest that has since been given another parent is no longer this preset's to detach.
    for (const kv::Handle<kv::SceneObject>& h : chests)
        if (kv::SceneObject* c = h.get())
            if (c->transform().parent() == &transform()) c->transform().SetParent(nullptr, true);
    chests.clear();
}

void AttachChestPreset::Awake() {
    made_.resize(presets.size());
    // A copy of a piece in use comes with the original's presets among its children: those are
    // this piece's own now (copying them again would leave the first ones behind, unused).
    for (kv::Transform* ch : transform().children())
        for (size_t i = 0; i < presets.size(); ++i)
            if (!made_[i] && presets[i] && ch->gameObject().name == presets[i]->name) {
                // The first unclaimed place with that name is taken, so two presets of one name
                // still get a child each.
                made_[i] = &ch->gameObject();
                break;
            }
    for (size_t i = 0; i < presets.size(); ++i) {
        kv::SceneObject* tpl = presets[i].get();
        // A missing template leaves its place empty rather than shifting the later ones.
        if (!tpl || made_[i]) continue;
        kv::SceneObject* p = engine().InstantiateInactive(tpl, transform().position(), kv::Quat(1, 0, 0, 0));
        if (!p) continue;
        p->transform().SetParent(&transform(), true);
        made_[i] = p;
    }
    for (const kv::Handle<kv::SceneObject>& h : made_)
        if (ChestsPreset* cp = h ? h->GetComponent<ChestsPreset>() : nullptr) cp->Prepare();
}

void AttachChestPreset::OnEnable() {
    if (!ChestBehaviour::crane || presets.empty() || attached) return;
    // The range's upper end has to be exclusive, as the result indexes presets directly.
    const size_t which = size_t(kv::Random::Range(0, int(presets.size())));
    kv::SceneObject* tpl = presets[which].get();
    if (!tpl) return;
    if (made_.size() < presets.size()) made_.resize(presets.size());
    kv::SceneObject* p = made_[which].get();
    if (p && !p->isDestroying() && p->transform().parent() == &transform()) {
        // Still where it was made, riding with the piece.
        p->SetActive(true);
    } else {
        // The kept copy is gone or was moved away, so a new one takes its place in made_ and can
        // serve the next enabling too.
        p = engine().Instantiate(tpl, transform().position(), kv::Quat(1, 0, 0, 0));
        if (!p) return;
        p->transform().SetParent(&transform(), true);
        made_[which] = p;
    }
    attached = p;
    if (ChestsPreset* cp = p->GetComponent<ChestsPreset>()) cp->Init();
}

void AttachChestPreset::OnDisable() {
    kv::SceneObject* p = attached.get();
    if (!p) return;
    // Chests are detached before the preset is hidden; still parented, they would go inactive with
    // it.
    if (ChestsPreset* cp = p->GetComponent<ChestsPreset>()) cp->Disable();
    p->SetActive(false);
    // OnEnable refuses to attach while this handle is set.
    attached.reset();
}
