/*
 * Shows a sliding window of entries from a list of buttons and lays them out from the list's own
 * position. Awake measures the spacing, OnEnable returns to the first entry, and the arrows move
 * start and redraw through UpdateList.
 */
#include "game/shop/StoreList.h"

#include <algorithm>

void StoreList::Awake() {
    if (kv::SceneObject* a = AimEnd.get())
        distance = a->transform().localPosition() - transform().localPosition();
}

void StoreList::OnEnable() {
    start = 0;
    HideList(ButtonList);
    UpdateList();
}

void StoreList::HideList(const std::vector<kv::Handle<kv::SceneObject>>& list) {
    for (auto& h : list)
        if (kv::SceneObject* o = h.get()) o->SetActive(false);
}

void StoreList::UpdateList() {
    const int n = int(ButtonList.size());
    // An empty list gives the range 0 to 0, so clamp never gets an upper bound below the lower
    // one.
    start = std::clamp(start, 0, std::max(0, n - 1));
    if (kv::SceneObject* p = PreviousButton.get()) p->SetActive(start != 0);
    for (int i = 0; i < n; ++i) {
        kv::SceneObject* o = ButtonList[size_t(i)].get();
        if (!o) continue;
        // With start 2 and count 5, entries 2 to 6 are shown, and entry 4 sits two distances from
        // the list's position.
        bool shown = i >= start && i < start + count;
        if (shown) o->transform().setLocalPosition(transform().localPosition() + float(i - start) * distance);
        o->SetActive(shown);
    }
    if (kv::SceneObject* nx = NextButton.get()) nx->SetActive(start + count < n);
}

void StoreList::Next() {
    if (start + count < int(ButtonList.size())) ++start;
    UpdateList();
}

void StoreList::Previous() {
    start = std::max(0, start - 1);
    UpdateList();
}

void ArrowListStore::OnTouch() {
    StoreList* l = storeList.get();
    if (!l) return;
    // Next and Previous stop at the ends by themselves, so a large step is harmless.
    for (int i = 0; i < step; ++i) up ? l->Previous() : l->Next();
}
