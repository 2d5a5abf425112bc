// Every existing instance of a component class, for code that looks for them every frame (the
// autopilot's view of the road) and would otherwise scan every object of the scene.
//
// A class opts in by also deriving from `LiveList<Self>`; its instances join the list when they
// are made (copies too) and leave it when they are deleted, in creation order. The list holds
// templates, inactive and disabled instances as well: `ForEachActive` visits exactly those that
// `Engine::FindObjectsOfType<T>()` would return (active and enabled, on a live object that is not
// a template and not being destroyed), though in creation order rather than the scene's.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"

template <class T>
class LiveList {
  public:
    template <class F>
    static void ForEachActive(F&& visit) {
        // By index: a visit may make or delete instances.
        for (size_t i = 0; i < List().size(); ++i) {
            T* t = static_cast<T*>(List()[i]);
            if (!t->isActiveAndEnabled()) continue;
            const kv::SceneObject& o = t->gameObject();
            if (o.isTemplate() || o.destroyRequested()) continue;
            visit(t);
        }
    }
    // The first one ForEachActive would visit that passes `accept`, or null.
    template <class F>
    static T* FirstActive(F&& accept) {
        T* found = nullptr;
        ForEachActive([&](T* t) {
            if (!found && accept(t)) found = t;
        });
        return found;
    }

  protected:
    LiveList() { List().push_back(this); }
    LiveList(const LiveList&) : LiveList() {}
    LiveList& operator=(const LiveList&) { return *this; }
    ~LiveList() {
        auto& l = List();
        l.erase(std::find(l.begin(), l.end(), this));
    }

  private:
    static std::vector<LiveList*>& List() {
        // Never freed: instances may outlive the statics at exit.
        static auto* l = new std::vector<LiveList*>;
        return *l;
    }
};
