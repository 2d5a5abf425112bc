#include "game/world/PartContainer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/world/PartLevel_ObstacleGeneration.h"
#include "game/world/PartParametrs.h"

namespace {
void Erase(std::vector<kv::Handle<kv::SceneObject>>& list, kv::SceneObject* part) {
    auto it = std::find_if(list.begin(), list.end(), [part](const auto& h) { return h.get() == part; });
    if (it != list.end()) list.erase(it);
}
}  // namespace

PartContainer::PartContainer(kv::SceneObject* prefab) {
    partsDischarged.reserve(4);
    partsInUse.reserve(4);
    if (!prefab) return;
    kv::SceneObject* first = prefab;
    if (prefab->isTemplate()) {
        // A template root never updates: its first scene copy serves as the pool's first segment.
        first = prefab->engine().Instantiate(prefab, prefab->transform().position(),
                                             prefab->transform().rotation());
        if (PartParametrs* src = prefab->GetComponent<PartParametrs>())
            if (PartParametrs* dst = first->GetComponent<PartParametrs>()) dst->setId(src->_id);
    }
    AddToContainer(first);
    first->SetActive(true);
}

void PartContainer::AddToContainer(kv::SceneObject* part) {
    if (!part) return;
    if (PartParametrs* p = part->GetComponent<PartParametrs>()) id = p->id();
    partsDischarged.emplace_back(part);
    part->SetActive(false);
}

void PartContainer::Discharge(kv::SceneObject* part) {
    if (!part) return;
    partsDischarged.emplace_back(part);
    Erase(partsInUse, part);
    part->SetActive(false);
}

kv::SceneObject* PartContainer::GetFree(const kv::Vec3& position, bool active) {
    kv::SceneObject* part = nullptr;
    // Drop segments destroyed behind the pool's back.
    while (!partsDischarged.empty() && !partsDischarged.front())
        partsDischarged.erase(partsDischarged.begin());
    if (!partsDischarged.empty()) {
        part = partsDischarged.front().get();
        partsDischarged.erase(partsDischarged.begin());
    } else {
        kv::SceneObject* source = nullptr;
        for (auto& h : partsInUse)
            if ((source = h.get())) break;
        if (!source) {
            kv::Log::Error("PartContainer", "pool " + std::to_string(id) + " has no segment left to copy");
            return nullptr;
        }
        part = source->engine().Instantiate(source, position, source->transform().rotation());
        ++copiesMade;
        // Both lists get room for the whole pool now, in the frame that grows it anyway: giving a
        // segment back later then allocates nothing.
        const size_t pool = partsInUse.size() + partsDischarged.size() + 1;
        partsInUse.reserve(pool);
        partsDischarged.reserve(pool);
        if (PartParametrs* p = part->GetComponent<PartParametrs>()) {
            p->setId(id);
            // The copy's nodes have placed nothing yet: the chests belong to the original's nodes.
            for (auto& node : p->obstaclesGenerationNodes)
                if (PartLevel_ObstacleGeneration* n = node.get()) n->thisChest.reset();
        }
    }
    partsInUse.emplace_back(part);
    part->transform().SetParent(nullptr);
    part->transform().setPosition(position);
    part->SetActive(active);
    return part;
}
