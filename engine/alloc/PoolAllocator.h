// The memory of the runtime's own objects: scene objects, components and the small lists they
// carry (children, components, materials). They are made and destroyed in play, a boss and its
// missiles after the last one, always in the same few sizes, so their blocks come from one
// recycling BlockPool: a copy made after another was destroyed takes nothing new from the heap.
// PoolAllocator is the standard-library allocator over that pool, for the lists.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "engine/alloc/BlockPool.h"

namespace kv {

// The pool behind the objects and their lists.
BlockPool& ObjectMemory();

// Throws std::bad_alloc when the heap is exhausted, as operator new does. A block wider
// aligned than the pool's 16 bytes is carved out of a larger one and must be released with
// the same alignment.
void* AllocateObjectMemory(std::size_t n, std::size_t align = 16);
void ReleaseObjectMemory(void* p, std::size_t align = 16) noexcept;

// A base that gives a type's new and delete the pool, at the type's own alignment (an
// over-aligned type is made through the aligned forms). kv::Object has it, and so every
// scene object and component.
struct InObjectMemory {
    static void* operator new(std::size_t n) { return AllocateObjectMemory(n); }
    static void* operator new(std::size_t n, std::align_val_t a) {
        return AllocateObjectMemory(n, std::size_t(a));
    }
    static void operator delete(void* p) noexcept { ReleaseObjectMemory(p); }
    static void operator delete(void* p, std::align_val_t a) noexcept {
        ReleaseObjectMemory(p, std::size_t(a));
    }
};

template <class T>
struct PoolAllocator {
    static_assert(alignof(T) <= 16, "the pool's blocks are 16-byte aligned");
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateObjectMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { ReleaseObjectMemory(p); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

}  // namespace kv
