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
// Spare blocks ahead of play, as BlockPool::KeepSpare gives them. Bullet's memory is small and
// its peak (every pooled chest thrown or lying at once) can be several times what a level's
// first seconds hold, so it is worth a larger share than the rest.
void KeepSpare(size_t minimum, size_t percent);

}  // namespace kv::BulletPool
