// Scene singletons: one instance of a manager class per scene, found by lookup.
//
// `SingletonBehaviour<T>::instance()` returns the stored instance, or searches the loaded scene
// for the first active T when the stored one is absent or destroyed (so after a scene change
// the first access finds the new scene's manager). A class may also assign itself at Awake with
// `SetInstance(this)`. Classes that keep their own instance without lookup use `OwnInstance<T>`.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

template <class T>
class SingletonBehaviour : public kv::Component {
  public:
    static T* instance() {
        T* t = Stored().get();
        if (!t || t->gameObject().isDestroying()) {
            kv::Engine* e = kv::Engine::CurrentOrNull();
            t = e ? e->FindObjectOfType<T>() : nullptr;
            Stored() = t;
        }
        return t;
    }
    static void SetInstance(T* t) { Stored() = t; }
    static void ClearInstance() { Stored().reset(); }

  protected:
    static kv::Handle<T>& Stored() {
        static kv::Handle<T> h;
        return h;
    }
};

// The same lookup; it logs when the scene has no instance.
template <class T>
class SingletonConstrucotr : public kv::Component {
  public:
    static T* Instance() {
        T* t = Stored().get();
        if (!t) {
            kv::Engine* e = kv::Engine::CurrentOrNull();
            t = e ? e->FindObjectOfType<T>() : nullptr;
            Stored() = t;
            if (!t)
                kv::Log::Error("SingletonConstrucotr", std::string("An instance of ") + T::ClassName() +
                                                           " is needed in the scene, but there is none.");
        }
        return t;
    }

  protected:
    static kv::Handle<T>& Stored() {
        static kv::Handle<T> h;
        return h;
    }
};

// A class that keeps its own single instance: assigned at creation, read without lookup, and
// absent once that object is destroyed.
template <class T>
class OwnInstance {
  public:
    static T* Get() { return Stored().get(); }
    static void Set(T* t) { Stored() = t; }
    static void Clear() { Stored().reset(); }

  private:
    static kv::Handle<T>& Stored() {
        static kv::Handle<T> h;
        return h;
    }
};
