#include "engine/alloc/AllocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define KV_ALLOC_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_ALLOC_UNDER_ASAN 1
#endif
#endif

namespace {
// Plain integers, zero-initialised: reading or bumping them never runs a constructor, so the
// allocator can use them from its very first call on any thread.
thread_local long long tCount = 0;
std::atomic<long long> gCount{0};

inline void Counted() {
    ++tCount;
    gCount.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#ifdef KV_ALLOC_UNDER_ASAN

// The sanitizer owns malloc; replacing it would bypass its checks. Its hook sees every
// allocation its allocator makes instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, size_t) {
    Counted();
}
void OnFree(const volatile void*) {}
const bool gHooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}  // namespace

bool kv::AllocCounter::Counting() {
    return gHooked;
}

#else

// The C library's own entry points: ours count, then hand the request on unchanged.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);

void* malloc(size_t n) {
    Counted();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    Counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    if (!p || n) Counted();  // realloc(p, 0) only frees
    return __libc_realloc(p, n);
}
void* reallocarray(void* p, size_t n, size_t size) {
    size_t bytes;
    if (__builtin_mul_overflow(n, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, bytes);
}
void* memalign(size_t alignment, size_t n) {
    Counted();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
        errno = EINVAL;
        return nullptr;
    }
    Counted();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Counted();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) {
    Counted();
    return __libc_valloc(n);
}
void* pvalloc(size_t n) {
    Counted();
    return __libc_pvalloc(n);
}
}  // extern "C"

bool kv::AllocCounter::Counting() {
    return true;
}

#endif

long long kv::AllocCounter::ThisThread() {
    return tCount;
}

long long kv::AllocCounter::Process() {
    return gCount.load(std::memory_order_relaxed);
}
