// Heap allocations counted in a benchmark over the whole malloc family, on the thread that runs
// the frames (engine/alloc/AllocCounter.h does the counting).
#pragma once

#include "engine/alloc/AllocCounter.h"

namespace bench {
inline long long Allocations() {
    return kv::AllocCounter::ThisThread();
}
}  // namespace bench
