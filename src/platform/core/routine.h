#pragma once
// Timed routines: C++20 coroutines that the engine steps once per frame, in its routines phase.
// A routine runs at once up to its first wait, then resumes when the wait is over:
//
//   Routine Bot::DestroyLater(Handle<GameObject> tile) {
//     co_await WaitForSecondsRealtime{1.0f};
//     ...
//   }
//   StartCoroutine(DestroyLater(tile));
//
// A routine belongs to the behaviour that started it and is dropped when that behaviour goes.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The WebAssembly build's libc++ still keeps the coroutine types in std::experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstddef>
#include <exception>

#include "platform/core/recycling.h"

struct WaitForSeconds {  // frame time: stands still at time scale 0
  float seconds;
};
struct WaitForSecondsRealtime {  // unscaled time: runs on at time scale 0
  float seconds;
};
struct NextFrame {};

class Routine {
 public:
  enum class WaitKind { None, Scaled, Realtime, NextFrame };

  struct promise_type {
    WaitKind kind = WaitKind::None;
    float remaining = 0.0f;
    std::exception_ptr error;

    // Frames are recycled: a match starts one for every tile that sinks.
    static void* operator new(std::size_t size) { return TakeRecycledBlock(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { GiveBackBlock(frame, size); }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds w) {
      kind = WaitKind::Scaled;
      remaining = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitForSecondsRealtime w) {
      kind = WaitKind::Realtime;
      remaining = w.seconds;
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      kind = WaitKind::NextFrame;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.handle_;
      other.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  promise_type& promise() const { return handle_.promise(); }
  void Resume() { handle_.resume(); }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};
