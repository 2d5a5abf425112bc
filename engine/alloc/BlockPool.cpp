#include "engine/alloc/BlockPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
#define KV_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_POOL_ASAN 1
#endif
#endif
#ifdef KV_POOL_ASAN
#include <sanitizer/asan_interface.h>
// A block on a free list is poisoned: a use after release is reported as it would be for malloc.
#define KV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KV_POISON(p, n) ((void)(p), (void)(n))
#define KV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace kv {
namespace {

// Every block starts with a header naming its class (and, for a large block, its size), so a
// released block finds its list; 16 bytes keep the payload aligned as malloc's.
constexpr size_t kHeader = 16;
constexpr uint32_t kClasses = 15;  // 16 bytes .. 256 KiB
constexpr uint32_t kLarge = kClasses;
constexpr size_t kMaxPooled = size_t(16) << (kClasses - 1);
constexpr size_t kSlabBytes = size_t(64) << 10;
constexpr size_t kSlabBlocks = 64;

struct Header {
    uint32_t cls;
    uint32_t unused;
    uint64_t size;
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock {
    FreeBlock* next;
};

uint32_t ClassOf(size_t n) {
    uint32_t k = 0;
    for (size_t cap = 16; cap < n; cap <<= 1) ++k;
    return k;
}

Header* HeaderOf(const void* p) {
    return reinterpret_cast<Header*>(static_cast<unsigned char*>(const_cast<void*>(p)) - kHeader);
}

}  // namespace

struct BlockPool::Impl {
    mutable std::mutex lock;
    FreeBlock* lists[kClasses] = {};
    size_t freeIn[kClasses] = {};
    size_t usedIn[kClasses] = {};

    // Puts a slab of `count` blocks of class k on its list; false when the heap is exhausted.
    bool Refill(uint32_t k, size_t count) {
        const size_t stride = (size_t(16) << k) + kHeader;
        auto* slab = static_cast<unsigned char*>(std::malloc(stride * count));
        if (!slab) return false;
        for (size_t i = 0; i < count; ++i) {
            auto* h = reinterpret_cast<Header*>(slab + i * stride);
            h->cls = k;
            h->size = size_t(16) << k;
            auto* b = reinterpret_cast<FreeBlock*>(slab + i * stride + kHeader);
            b->next = lists[k];
            lists[k] = b;
            KV_POISON(reinterpret_cast<unsigned char*>(b) + sizeof(FreeBlock),
                      (size_t(16) << k) - sizeof(FreeBlock));
        }
        freeIn[k] += count;
        return true;
    }
};

namespace {
// Every pool made so far (see Named).
struct Entry {
    const char* name;
    BlockPool* pool;
};
constexpr size_t kMaxPools = 8;
Entry gPools[kMaxPools];
std::mutex& PoolsLock() {
    static std::mutex lock;
    return lock;
}
}  // namespace

BlockPool::BlockPool() : impl_(new Impl) {}

BlockPool& BlockPool::Named(const char* name) {
    // A few fixed pools, one per library; made on first use, from any static constructor.
    std::lock_guard<std::mutex> g(PoolsLock());
    for (Entry& e : gPools) {
        if (e.pool && std::string_view(e.name) == name) return *e.pool;
        if (!e.pool) {
            e.name = name;
            e.pool = new BlockPool;
            return *e.pool;
        }
    }
    std::abort();  // more pools than libraries that use one
}

size_t BlockPool::RoundUp(size_t n) {
    return n > kMaxPooled ? n : size_t(16) << ClassOf(n);
}

size_t BlockPool::SizeOf(const void* p) {
    if (!p) return 0;
    const Header* h = HeaderOf(p);
    return h->cls == kLarge ? size_t(h->size) : size_t(16) << h->cls;
}

void* BlockPool::Allocate(size_t n) {
    if (n > kMaxPooled) {
        auto* h = static_cast<Header*>(std::malloc(n + kHeader));
        if (!h) return nullptr;
        h->cls = kLarge;
        h->size = n;
        return reinterpret_cast<unsigned char*>(h) + kHeader;
    }
    const uint32_t k = ClassOf(n);
    std::lock_guard<std::mutex> g(impl_->lock);
    if (!impl_->lists[k]) {
        // A slab of blocks, carved up onto the list; slabs are never freed.
        const size_t stride = (size_t(16) << k) + kHeader;
        size_t count = kSlabBytes / stride;
        count = count < 1 ? 1 : count > kSlabBlocks ? kSlabBlocks : count;
        if (!impl_->Refill(k, count)) return nullptr;
    }
    FreeBlock* b = impl_->lists[k];
    impl_->lists[k] = b->next;
    --impl_->freeIn[k];
    ++impl_->usedIn[k];
    KV_UNPOISON(b, size_t(16) << k);
    return b;
}

void BlockPool::Release(void* p) {
    if (!p) return;
    Header* h = HeaderOf(p);
    if (h->cls >= kClasses) {
        std::free(h);
        return;
    }
    std::lock_guard<std::mutex> g(impl_->lock);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = impl_->lists[h->cls];
    impl_->lists[h->cls] = b;
    KV_POISON(static_cast<unsigned char*>(p) + sizeof(FreeBlock), (size_t(16) << h->cls) - sizeof(FreeBlock));
    ++impl_->freeIn[h->cls];
    --impl_->usedIn[h->cls];
}

void BlockPool::KeepSpare(size_t minimum, size_t percent) {
    std::lock_guard<std::mutex> g(impl_->lock);
    for (uint32_t k = 0; k < kClasses; ++k) {
        // The floor is for every small class, in use or not yet (a routine first started in
        // play); large blocks (SQLite's page cache) get their share of what is in use only.
        const size_t used = impl_->usedIn[k];
        const size_t floor = (size_t(16) << k) <= 2048 ? minimum : 0;
        const size_t want = std::max(floor, used * percent / 100);
        if (impl_->freeIn[k] < want) impl_->Refill(k, want - impl_->freeIn[k]);
    }
}

void BlockPool::KeepSpareInAll(size_t minimum, size_t percent) {
    std::lock_guard<std::mutex> g(PoolsLock());
    for (Entry& e : gPools)
        if (e.pool) e.pool->KeepSpare(minimum, percent);
}

void* BlockPool::Reallocate(void* p, size_t n) {
    if (!p) return Allocate(n);
    const size_t have = SizeOf(p);
    if (n <= have && HeaderOf(p)->cls != kLarge) return p;
    void* q = Allocate(n);
    if (!q) return nullptr;
    std::memcpy(q, p, have < n ? have : n);
    Release(p);
    return q;
}

BlockPool::Stats BlockPool::Read() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    Stats s;
    for (uint32_t k = 0; k < kClasses; ++k) {
        s.free += impl_->freeIn[k];
        s.inUse += impl_->usedIn[k];
    }
    return s;
}

}  // namespace kv
