#pragma once

// The standard coroutine names, for every C++ library the game builds with. libc++ 13 (the browser
// build's) has only <experimental/coroutine>, whose names live in std::experimental; they are the
// same types under the names C++20 gives them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
