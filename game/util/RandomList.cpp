/*
 * Chooses once, at start, among the direct children.
 */
#include "game/util/RandomList.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

void RandomList::Start() {
    kv::Transform& t = transform();
    int n = int(t.childCount());
    if (n == 0) return;
    int k = kv::Random::Range(0, n);
    for (int i = 0; i < n; ++i) {
        kv::Transform* c = t.GetChild(size_t(i));
        // The chosen child is only moved, not switched on, so an inactive one stays hidden.
        if (i == k)
            c->setLocalPosition(kv::Vec3(0));
        else if (c->gameObject().activeSelf())
            c->gameObject().SetActive(false);
    }
}
