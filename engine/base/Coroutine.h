#pragma once
// <coroutine> under its standard names: libc++ 13 (the browser build's) has only
// <experimental/coroutine>, whose names are brought into std. Apart from Compat.h so that the
// routines every component declares do not pull in the thread headers.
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
