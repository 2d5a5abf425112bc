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

#ifdef KV_ALLOC_TRACE
void Traced();
#endif

inline void Counted() {
    ++tCount;
    gCount.fetch_add(1, std::memory_order_relaxed);
#ifdef KV_ALLOC_TRACE
    Traced();
#endif
}
}  // namespace

#ifdef KV_ALLOC_TRACE
#include <execinfo.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace {
// Fixed tables only: the recorder runs inside the allocator and must never allocate itself.
constexpr int kDepth = 24;
constexpr int kPending = 256;
constexpr int kKept = 512;
struct Stack {
    void* pc[kDepth];
    int depth;
    long long count;
};
thread_local bool tArmed = false;
thread_local bool tInside = false;
thread_local int tPendingCount = 0;
thread_local Stack tPending[kPending];
Stack gKept[kKept];
int gKeptCount = 0;
long long gDropped = 0;

void Traced() {
    if (!tArmed || tInside) return;
    tInside = true;
    if (tPendingCount < kPending) {
        Stack& s = tPending[tPendingCount++];
        s.depth = backtrace(s.pc, kDepth);
        s.count = 1;
    } else {
        ++gDropped;
    }
    tInside = false;
}
}  // namespace

bool kv::AllocCounter::Tracing() {
    return true;
}

void kv::AllocCounter::TraceArm(bool on) {
    if (on && !tArmed) {
        // backtrace loads its unwinder on first use, which allocates: do that unarmed.
        tInside = true;
        void* pc[2];
        backtrace(pc, 2);
        tInside = false;
    }
    tArmed = on;
}

void kv::AllocCounter::TraceKeep(bool keep) {
    for (int i = 0; keep && i < tPendingCount; ++i) {
        const Stack& s = tPending[i];
        int j = 0;
        while (j < gKeptCount &&
               !(gKept[j].depth == s.depth && std::memcmp(gKept[j].pc, s.pc, sizeof(void*) * s.depth) == 0))
            ++j;
        if (j < gKeptCount) {
            ++gKept[j].count;
        } else if (gKeptCount < kKept) {
            gKept[gKeptCount++] = s;
        } else {
            ++gDropped;
        }
    }
    tPendingCount = 0;
}

void kv::AllocCounter::TraceReport(std::FILE* out) {
    const bool armed = tArmed;
    tArmed = false;
    for (int i = 1; i < gKeptCount; ++i)
        for (int j = i; j > 0 && gKept[j].count > gKept[j - 1].count; --j) std::swap(gKept[j], gKept[j - 1]);
    std::fprintf(out, "%d allocation sites in counted frames (%lld stacks not recorded)\n", gKeptCount,
                 gDropped);
    for (int i = 0; i < gKeptCount; ++i) {
        std::fprintf(out, "== %lld allocations\n", gKept[i].count);
        std::fflush(out);
        backtrace_symbols_fd(gKept[i].pc, gKept[i].depth, fileno(out));
    }
    std::fflush(out);
    tArmed = armed;
}

#else

bool kv::AllocCounter::Tracing() {
    return false;
}
void kv::AllocCounter::TraceArm(bool) {}
void kv::AllocCounter::TraceKeep(bool) {}
void kv::AllocCounter::TraceReport(std::FILE*) {}

#endif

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
#ifdef __EMSCRIPTEN__
// The web's C library has no __libc_memalign; its allocator's own aligned entry point is this.
void* emscripten_builtin_memalign(size_t, size_t);
static void* LibcMemalign(size_t alignment, size_t n) {
    return emscripten_builtin_memalign(alignment, n);
}
#else
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);
static void* LibcMemalign(size_t alignment, size_t n) {
    return __libc_memalign(alignment, n);
}
#endif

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
    return LibcMemalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
        errno = EINVAL;
        return nullptr;
    }
    Counted();
    return LibcMemalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Counted();
    void* p = LibcMemalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
#ifndef __EMSCRIPTEN__  // the web's own (uncounted) ones stay: nothing there asks for pages
void* valloc(size_t n) {
    Counted();
    return __libc_valloc(n);
}
void* pvalloc(size_t n) {
    Counted();
    return __libc_pvalloc(n);
}
#endif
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
