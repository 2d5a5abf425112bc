// The C++20 coroutine names (std::coroutine_handle, std::suspend_always, ...) on every toolchain
// the game builds with. The web toolchain's C++ library still ships them only under
// <experimental/coroutine> in std::experimental; there the names are brought into std, so the
// routines' code is the same everywhere. Include this in place of <coroutine>.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
