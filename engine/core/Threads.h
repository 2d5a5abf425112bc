// Whether this build can start threads of its own. The web build runs on the page's one thread
// (no shared memory is asked of the page's host), so the parts that would hand work to a worker
// thread do that work in place there, at the same points of the frame.
#pragma once

namespace kv {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace kv
