#pragma once
// The standard coroutine types. Standard libraries older than C++20's <coroutine> (the browser
// build's libc++ 13) keep them in <experimental/coroutine>; the compiler finds them in std
// through the declarations below, so the rest of the engine writes std:: everywhere.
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
} // namespace std
#endif
