#include "engine/physics/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace kv::BulletPool {
namespace {

// Every block starts with a header that names its class, so a freed block goes back to its list;
// 16 bytes keep the block's payload as aligned as malloc's.
constexpr size_t kHeader = 16;
constexpr int kClasses = 13;  // 16 bytes .. 64 KiB
constexpr int kLarge = kClasses;
constexpr size_t kMaxPooled = size_t(16) << (kClasses - 1);

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex lock;
    FreeBlock* lists[kClasses] = {};
    Stats stats;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // outlives every Bullet object freed during exit
    return *pool;
}

int ClassOf(size_t n) {
    int k = 0;
    for (size_t cap = 16; cap < n; cap <<= 1) ++k;
    return k;
}

void* Allocate(size_t n) {
    if (n > kMaxPooled) {
        auto* raw = static_cast<unsigned char*>(std::malloc(n + kHeader));
        if (!raw) return nullptr;
        *reinterpret_cast<uint32_t*>(raw) = kLarge;
        return raw + kHeader;
    }
    const int k = ClassOf(n);
    Pool& p = ThePool();
    {
        std::lock_guard<std::mutex> g(p.lock);
        if (FreeBlock* b = p.lists[k]) {
            p.lists[k] = b->next;
            --p.stats.free;
            ++p.stats.inUse;
            return b;
        }
        ++p.stats.inUse;
    }
    auto* raw = static_cast<unsigned char*>(std::malloc((size_t(16) << k) + kHeader));
    if (!raw) {
        std::lock_guard<std::mutex> g(p.lock);
        --p.stats.inUse;
        return nullptr;
    }
    *reinterpret_cast<uint32_t*>(raw) = uint32_t(k);
    return raw + kHeader;
}

void Release(void* ptr) {
    if (!ptr) return;
    unsigned char* raw = static_cast<unsigned char*>(ptr) - kHeader;
    const uint32_t k = *reinterpret_cast<uint32_t*>(raw);
    if (k >= uint32_t(kClasses)) {
        std::free(raw);
        return;
    }
    Pool& p = ThePool();
    std::lock_guard<std::mutex> g(p.lock);
    auto* b = static_cast<FreeBlock*>(ptr);
    b->next = p.lists[k];
    p.lists[k] = b;
    ++p.stats.free;
    --p.stats.inUse;
}

bool gInstalled = false;

// Ahead of every other constructor of the program: a block Bullet took from malloc before this
// ran would be handed to Release later.
struct Installer {
    Installer() {
        ThePool();
        btAlignedAllocSetCustom(Allocate, Release);
        gInstalled = true;
    }
};
__attribute__((init_priority(101))) Installer gInstaller;

}  // namespace

Stats Read() {
    Pool& p = ThePool();
    std::lock_guard<std::mutex> g(p.lock);
    return p.stats;
}

bool Installed() {
    return gInstalled;
}

}  // namespace kv::BulletPool
