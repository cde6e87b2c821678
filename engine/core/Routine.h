#pragma once
// Timed routines: coroutines owned by a component.
//
//   engine::Routine Blink() {
//     for (;;) { Toggle(); co_await engine::WaitForSeconds(0.5f); }
//   }
//   StartRoutine(Blink());
//
// A started routine runs at once up to its first wait, then resumes in the routine step of a later
// frame (after every update, before the late step), never in the frame it waited in. Waits in
// seconds count scaled time unless they say real time. A routine ends when it returns, when it is
// stopped, when its component is removed or when its object is deactivated; disabling the component
// alone does not end it. An exception escaping a routine is logged and ends that routine only.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Routine {
 public:
  struct promise_type {
    std::function<bool()> ready;  // the current wait; empty means "next frame"
    uint64_t not_before_frame = 0;
    bool failed = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return bool(handle_); }

  // Awaiting another routine runs it as part of this one, under the same owner.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

using RoutineId = uint64_t;

namespace detail {
// Sets the wait of the suspending routine; resumes from the next frame on once `ready` is true.
struct WaitAwaiter {
  std::function<bool()> ready;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame's routine step.
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitForFrames(int frames);
// Scaled time.
detail::WaitAwaiter WaitForSeconds(float seconds);
// Unscaled time.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);

}  // namespace engine
