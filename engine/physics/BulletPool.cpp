#include "engine/physics/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include "engine/alloc/BlockPool.h"

namespace kv::BulletPool {
namespace {

BlockPool& Pool() {
    static BlockPool& pool = BlockPool::Named("bullet");
    return pool;
}
void* Allocate(size_t n) {
    return Pool().Allocate(n);
}
void Release(void* p) {
    Pool().Release(p);
}

bool gInstalled = false;

// Ahead of every other constructor of the program: a block Bullet took from malloc before this
// ran would be handed to the pool later.
struct Installer {
    Installer() {
        btAlignedAllocSetCustom(Allocate, Release);
        gInstalled = true;
    }
};
__attribute__((init_priority(101))) Installer gInstaller;

}  // namespace

Stats Read() {
    BlockPool::Stats s = Pool().Read();
    return {s.free, s.inUse};
}

void KeepSpare(size_t minimum, size_t percent) {
    Pool().KeepSpare(minimum, percent);
}

bool Installed() {
    return gInstalled;
}

}  // namespace kv::BulletPool
