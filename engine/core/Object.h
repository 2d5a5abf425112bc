// Identity of runtime objects and the handles that refer to them.
//
// Every scene object and component is an Object with a slot in the runtime's object table.
// A Handle<T> stores the slot and its generation: once the object is destroyed the slot's
// generation moves on, so a stale handle reads as absent instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/alloc/PoolAllocator.h"

namespace kv {

// Objects are made and destroyed in play; their memory is recycled (InObjectMemory).
class Object : public InObjectMemory {
  public:
    Object();
    Object(const Object&);  // a copy is a new object with its own slot
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }

    // The live object in a slot, or null when the generation does not match.
    static Object* Resolve(uint32_t slot, uint32_t gen);
    static size_t LiveCount();

  private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) {
        if (p) {
            slot_ = static_cast<const Object*>(p)->slot();
            gen_ = static_cast<const Object*>(p)->generation();
        }
    }
    template <class U>
    Handle(const Handle<U>& o) : Handle(static_cast<T*>(o.get())) {}

    T* get() const { return slot_ ? static_cast<T*>(Object::Resolve(slot_, gen_)) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { slot_ = gen_ = 0; }
    // True when the handle was set at some point, even if the object is gone.
    bool wasSet() const { return slot_ != 0; }

  private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace kv
