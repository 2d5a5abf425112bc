#include "engine/alloc/PoolAllocator.h"

namespace kv {

BlockPool& ObjectMemory() {
    static BlockPool& pool = BlockPool::Named("objects");
    return pool;
}

void* AllocateObjectMemory(std::size_t n) {
    void* p = ObjectMemory().Allocate(n);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace kv
