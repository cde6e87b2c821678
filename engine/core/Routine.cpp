/*
 * Implements the waits of coroutines and the ownership of their frames. Each wait becomes a
 * condition and an earliest frame, stored in the suspending coroutine's promise for the scheduler.
 * A routine that awaits another hands it to the current world under its own owner, then waits on a
 * shared flag as on any other condition.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    // Rethrowing gives access to the exception's type, so that its message can be logged when it
    // has one.
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine ended by an exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  // Without this check, self-assignment would destroy the coroutine it is meant to keep.
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  // final_suspend always suspends, so even a finished coroutine keeps its frame until destroy is
  // called. After Release the handle is empty and the new holder has that duty.
  if (handle_) handle_.destroy();
}

namespace detail {
void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto& p = h.promise();
  p.ready = std::move(ready);
  p.not_before_frame = Time::frameCount() + 1;
}
}  // namespace detail

detail::WaitAwaiter NextFrame() { return {nullptr}; }

detail::WaitAwaiter WaitForFrames(int frames) {
  // An empty condition already means the next frame, so 1, 0 and negative counts all end there.
  if (frames <= 1) return {nullptr};
  // Called at frame 10 with 3, the wait ends at frame 13.
  auto until = Time::frameCount() + static_cast<uint64_t>(frames);
  return {[until] { return Time::frameCount() >= until; }};
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
  // Frame times are floats: a wait of 0.1 s after ten frames of 0.01 s must not miss by rounding.
  double until = Time::timeAsDouble() + seconds - 1e-6;
  return {[until] { return Time::timeAsDouble() >= until; }};
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  World* w = World::CurrentOrNull();
  double start = w ? w->time().unscaled_time : 0;
  double until = start + seconds - 1e-6;
  // The world is looked up again at each test instead of being captured, and the wait ends if
  // there is none.
  return {[until] {
    World* world = World::CurrentOrNull();
    return !world || world->time().unscaled_time >= until;
  }};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  // An empty function counts as met, since calling it would throw.
  return {[c = std::move(condition)] { return !c || c(); }};
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return {[c = std::move(condition)] { return !c || !c(); }};
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
  World* world = World::CurrentOrNull();
  Component* owner = world ? world->CurrentRoutineOwner() : nullptr;
  if (!world || !owner) {
    Log::Error("A routine awaited another outside of a running routine");
    // Returning false resumes the parent at once. The child has not been released, so it is
    // destroyed with this Routine.
    return false;
  }
  std::shared_ptr<bool> finished = world->AdoptRoutine(*owner, Release());
  // The child may already be finished once adopted, and then the parent continues without losing a
  // frame.
  if (*finished) return false;
  auto& p = parent.promise();
  p.ready = [finished] { return *finished; };
  p.not_before_frame = Time::frameCount() + 1;
  return true;
}

}  // namespace engine
