// Counts heap allocations over the whole malloc family (malloc, calloc, realloc, memalign,
// posix_memalign, aligned_alloc, valloc, pvalloc, and every operator new, which ends in one of
// them), per thread and for the process. Linking this library into an executable puts the
// counting in front of the C library's allocator; under AddressSanitizer the sanitizer's own
// allocation hook counts instead. Counting costs one increment per allocation and never allocates.
#pragma once

#include <cstdio>

namespace kv::AllocCounter {

// Allocations made so far by the calling thread.
long long ThisThread();
// Allocations made so far by every thread of the process.
long long Process();
// False when nothing counts (a sanitizer that offers no hook): the counts then stay at zero and
// mean nothing.
bool Counting();

// The calling thread's allocations from construction to now.
class Scope {
  public:
    Scope() : start_(ThisThread()) {}
    long long count() const { return ThisThread() - start_; }

  private:
    long long start_;
};

// Finding where a frame allocates: built with the option KORVANE_ALLOC_TRACE, the calling
// thread's allocations made while armed have their call stacks recorded; at the end of a frame
// they are kept (the frame counts) or dropped, and the report prints the kept stacks, most
// frequent first, as module+offset lines for addr2line. Without the option these do nothing, so
// no program that ships pays for them.
bool Tracing();
void TraceArm(bool on);
void TraceKeep(bool keep);
void TraceReport(std::FILE* out);

}  // namespace kv::AllocCounter
