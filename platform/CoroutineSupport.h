#pragma once
// The coroutine support library under one name on every toolchain: the desktop compilers ship
// <coroutine>, the web toolchain's library still has it only as <experimental/coroutine>.
#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
