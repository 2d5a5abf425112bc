// Bullet's memory: everything Bullet allocates (broadphase nodes, collision algorithms, contact
// manifolds, pair caches, shapes and objects) comes from size-class free lists that keep what
// is freed for the next request. A steady physics step reuses blocks instead of asking the heap.
// Installed before main, ahead of the first Bullet allocation; never handed back to the system.
#pragma once

#include <cstddef>

namespace kv::BulletPool {

// Blocks on the free lists and blocks handed out now (for tests and benchmarks).
struct Stats {
    size_t free = 0;
    size_t inUse = 0;
};
Stats Read();
// True once Bullet allocates through the pool.
bool Installed();

}  // namespace kv::BulletPool
