// A recycling allocator for libraries that allocate and free the same sizes over and over
// (Bullet's broadphase and contact pairs, SQLite's statements and pages). Blocks come in
// power-of-two size classes from 16 bytes to 256 KiB; a freed block waits on its class's free
// list for the next request, so once a workload has reached its peak it takes nothing more from
// the heap. An empty list is refilled with a slab of blocks at once (up to 64, or 64 KiB), so
// that a workload creeping up to a new peak asks the heap rarely, not for each block. Larger
// requests go straight to malloc. Memory is never handed back to the system.
// Thread-safe; every block is 16-byte aligned, as malloc's are.
#pragma once

#include <cstddef>

namespace kv {

class BlockPool {
  public:
    struct Stats {
        size_t free = 0;   // blocks waiting on the free lists
        size_t inUse = 0;  // blocks handed out and not yet released
    };

    // The pool of a library, made on first use and never destroyed (blocks may be released
    // while the program exits).
    static BlockPool& Named(const char* name);

    void* Allocate(size_t n);
    void Release(void* p);
    // Grows or shrinks in place when the block's class already fits.
    void* Reallocate(void* p, size_t n);
    // The bytes a block can hold.
    static size_t SizeOf(const void* p);
    // What Allocate(n) would make room for.
    static size_t RoundUp(size_t n);

    Stats Read() const;

    // Room ahead of play: every size class gets at least max(minimum, percent % of its blocks
    // in use) waiting on its free list (blocks over 2 KiB: the percentage only), so that a later peak (a
    // second boss while the first one's wreck burns) is met without asking the heap. Done where a pause is
    // expected, such as the start of a level.
    void KeepSpare(size_t minimum, size_t percent);
    // The same for every pool made so far.
    static void KeepSpareInAll(size_t minimum, size_t percent);

  private:
    BlockPool();
    struct Impl;
    Impl* impl_;
};

}  // namespace kv
