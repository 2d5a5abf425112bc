// A pool of scene components of class T made from copies of one template.
// Free elements are handed out from the front; returned ones go to the back.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"

template <class T>
class Container {
  public:
    std::vector<T*> ElementsInUse;
    std::vector<T*> ElementsOutOfUse;

    // Adds `numberOfElements` deactivated copies of the element's object to the free list.
    void AddElement(T* element, int numberOfElements) {
        if (!element) return;
        kv::Engine& e = kv::Engine::Current();
        for (int i = 0; i < numberOfElements; ++i) {
            kv::SceneObject* copy = e.Instantiate(&element->gameObject());
            if (!copy) continue;
            copy->SetActive(false);
            if (T* t = copy->GetComponent<T>()) ElementsOutOfUse.push_back(t);
        }
        // Room for every element out at once, taken while the pool is filled.
        ElementsInUse.reserve(ElementsInUse.size() + ElementsOutOfUse.size());
    }

    T* TakeFreeElement() {
        if (ElementsOutOfUse.empty()) return nullptr;
        T* t = ElementsOutOfUse.front();
        ElementsOutOfUse.erase(ElementsOutOfUse.begin());
        ElementsInUse.push_back(t);
        t->gameObject().SetActive(true);
        return t;
    }

    void ReturnElement(T* element) {
        if (!element) return;
        auto it = std::find(ElementsInUse.begin(), ElementsInUse.end(), element);
        if (it != ElementsInUse.end()) ElementsInUse.erase(it);
        ElementsOutOfUse.push_back(element);
        element->gameObject().SetActive(false);
    }
};
