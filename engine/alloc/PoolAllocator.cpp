#include "engine/alloc/PoolAllocator.h"

#include <cstdint>

namespace kv {

BlockPool& ObjectMemory() {
    static BlockPool& pool = BlockPool::Named("objects");
    return pool;
}

void* AllocateObjectMemory(std::size_t n, std::size_t align) {
    if (align <= 16) {
        void* p = ObjectMemory().Allocate(n);
        if (!p) throw std::bad_alloc();
        return p;
    }
    // The block's own start goes just below the aligned address, which always leaves room
    // for it: both are multiples of 16 and the aligned one is strictly above.
    auto* raw = static_cast<unsigned char*>(ObjectMemory().Allocate(n + align));
    if (!raw) throw std::bad_alloc();
    const auto at = (reinterpret_cast<std::uintptr_t>(raw) + align) & ~std::uintptr_t(align - 1);
    void** p = reinterpret_cast<void**>(at);
    p[-1] = raw;
    return p;
}

void ReleaseObjectMemory(void* p, std::size_t align) noexcept {
    if (!p) return;
    ObjectMemory().Release(align <= 16 ? p : static_cast<void**>(p)[-1]);
}

}  // namespace kv
