// The world's frame: the ordered steps and the timed routines.
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// ---------------------------------------------------------------- frame

// Components join in sorted batches merged into the lists, so a frame that adds a few components
// costs a pass over the lists rather than a sort of them.
void World::RefreshOrder() {
  auto released = [](const Component* c) { return c->removed_; };
  // The lists hold raw pointers, so removed components have to leave them before Compact lets go
  // of the graveyard. RemoveComponentNow only raises order_removed_, and one pass here then covers
  // all the removals since the last refresh.
  if (order_removed_) {
    std::erase_if(fixed_order_, released);
    std::erase_if(update_order_, released);
    std::erase_if(late_order_, released);
    order_removed_ = false;
  }
  if (order_added_.empty()) return;
  std::vector<Component*> added = std::move(order_added_);
  order_added_.clear();
  std::erase_if(added, released);
  // The key is read once per joining component and stored, so the sort and every later merge
  // compare the same fixed value.
  for (Component* c : added) c->order_key_ = c->ExecutionOrder();
  auto before = [](const Component* a, const Component* b) {
    // Equal keys fall back to creation order: keys 0, 5, 0 with creation indices 1, 2, 3 run as 1,
    // 3, 2.
    if (a->order_key_ != b->order_key_) return a->order_key_ < b->order_key_;
    return a->creation_index_ < b->creation_index_;
  };
  std::sort(added.begin(), added.end(), before);
  auto join = [&](std::vector<Component*>& order, uint8_t step) {
    const size_t old_size = order.size();
    for (Component* c : added)
      if (c->frame_steps_ & step) order.push_back(c);
    // inplace_merge needs both halves sorted. The old part already is, and the tail is because it
    // was taken in order from the sorted batch: keys 0, 5 joined by 3 become 0, 3, 5.
    if (order.size() != old_size) std::inplace_merge(order.begin(), order.begin() + old_size, order.end(), before);
  };
  join(fixed_order_, Component::kFixedStep);
  join(update_order_, Component::kUpdateStep);
  join(late_order_, Component::kLateStep);
}

// The list is not copied: nothing changes it until the step is over (see RefreshOrder's callers).
template <void (Component::*Hook)()>
void World::RunFrameStep(const std::vector<Component*>& order) {
  const size_t count = order.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = order[i];
    // Tested just before each call, so a component switched off by an earlier hook in the same
    // step is skipped.
    if (c->started_ && c->isActiveAndEnabled()) (c->*Hook)();
  }
}

void World::Step(float unscaled_dt) {
  // Written as a negated comparison so that NaN is caught along with negative values; infinity
  // needs the second test.
  if (!(unscaled_dt >= 0) || !std::isfinite(unscaled_dt)) unscaled_dt = 0;
  in_frame_ = true;
  time_.frame_count += 1;
  time_.unscaled_delta_time = unscaled_dt;
  // The cap and the scale touch game time only. With a maximum of 0.1 and a scale of 0.5, a frame
  // of 0.4 moves time by 0.05 and unscaled_time by 0.4.
  const float game_dt = std::min(unscaled_dt, time_.maximum_delta_time);
  time_.delta_time = game_dt * time_.time_scale;
  time_.unscaled_time += unscaled_dt;
  time_.time += time_.delta_time;
  if (headless_) time_.realtime_since_startup += unscaled_dt;

  for (auto& s : systems_) s->BeginFrame();

  // 1. first-frame steps of everything created up to the end of the last frame
  auto starting = std::move(start_queue_);
  start_queue_.clear();
  for (Component* c : starting) {
    // Cleared before the checks, so a component that is inactive now can be queued again by
    // EnableComponent when it next comes on.
    c->start_queued_ = false;
    if (c->removed_ || c->started_) continue;
    if (c->isActiveAndEnabled()) {
      // Set ahead of the hook: if OnFirstFrame switches the component off and on, QueueStart sees
      // it as started and does not queue it again.
      c->started_ = true;
      c->OnFirstFrame();
    }
  }

  // 2. fixed steps
  fixed_accumulator_ += time_.delta_time;
  // The small tolerance keeps rounding from losing a step that is due. With a fixed step of 0.02,
  // an accumulator of 0.05 gives two steps and carries 0.01 into the next frame.
  for (int steps = 0; fixed_accumulator_ + 1e-7 >= time_.fixed_delta_time && steps < 8; ++steps) {
    fixed_accumulator_ -= time_.fixed_delta_time;
    time_.in_fixed_step = true;
    if (OrderDirty()) RefreshOrder();
    RunFrameStep<&Component::OnFixedUpdate>(fixed_order_);
    for (auto& s : systems_) s->FixedStep(time_.fixed_delta_time);
    time_.in_fixed_step = false;
  }
  // With a fixed step of 0.02 and 0.25 accumulated, eight steps use 0.16, and the 0.09 left over
  // is dropped.
  if (fixed_accumulator_ > time_.fixed_delta_time) fixed_accumulator_ = 0;  // a hitch: drop what we cannot catch up

  // 3. updates
  if (OrderDirty()) RefreshOrder();
  RunFrameStep<&Component::OnUpdate>(update_order_);

  // 4. routines
  RunRoutines();

  // 5. late step and rendering
  if (OrderDirty()) RefreshOrder();
  RunFrameStep<&Component::OnLateUpdate>(late_order_);
  for (auto& s : systems_) s->Render();

  // 6. end of frame
  ProcessDestroys();
  Compact(walk_depth_ == 0);  // a Step run from inside a walk leaves the memory to a later frame
  // Cleared before scene requests run, so a LoadSceneNow made by a hook of the loading scene is
  // held for RunHeldLoads without the end-of-frame warning.
  in_frame_ = false;
  ProcessSceneRequests();
  for (auto& s : systems_) s->EndFrame();
}

void World::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames && !quit_requested_; ++i) Step(dt);
}

// ---------------------------------------------------------------- routines

size_t World::routineCount() const {
  size_t n = 0;
  for (const auto& r : routines_) n += !r.stopped && r.handle && !r.handle.done();
  return n;
}

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  RoutineId id = next_routine_id_++;
  routines_.push_back({id, &owner, owner.weak_from_this(), routine.Release(), std::make_shared<bool>(false)});
  // The routine runs to its first suspension before this returns, so it may already be finished
  // when the caller gets the id.
  ResumeRoutine(routines_.size() - 1, true);
  return id;
}

std::shared_ptr<bool> World::AdoptRoutine(Component& owner, Routine::Handle handle) {
  auto finished = std::make_shared<bool>(false);
  if (!handle) {
    *finished = true;
    return finished;
  }
  routines_.push_back({next_routine_id_++, &owner, owner.weak_from_this(), handle, finished});
  ResumeRoutine(routines_.size() - 1, true);
  return finished;
}

void World::FinishRoutine(RoutineEntry& entry) {
  entry.stopped = true;
  *entry.finished = true;
  // A coroutine must not be destroyed while it is executing. One that stops itself is only marked
  // here, and ResumeRoutine destroys it once resume() has returned.
  if (entry.handle && !entry.running) {
    entry.handle.destroy();
    entry.handle = {};
  }
}

void World::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id) FinishRoutine(r);
}

void World::StopRoutinesOf(const Component& owner) {
  for (auto& r : routines_)
    if (r.owner == &owner && !r.stopped) FinishRoutine(r);
}

void World::ResumeRoutine(size_t index, bool force) {
  RoutineEntry* e = &routines_[index];
  if (e->stopped || !e->handle) return;
  EngineWalk walk(*this);
  // The weak pointer is tested first because owner is a raw pointer. An inactive owner object ends
  // the routine for good; it is not paused.
  if (e->owner_alive.expired() || e->owner->IsReleased() || !e->owner->owner_ ||
      !e->owner->owner_->activeInHierarchy()) {
    FinishRoutine(*e);
    return;
  }
  if (!force) {
    auto& p = e->handle.promise();
    if (time_.frame_count < p.not_before_frame) return;
    if (p.ready && !p.ready()) return;
    e = &routines_[index];  // the condition may have started routines
    if (e->stopped || !e->handle) return;
  }
  Routine::Handle h = e->handle;
  Component* previous_owner = routine_owner_;
  // Saved and restored around the resume because a routine may start another, which resumes inside
  // this call with its own owner.
  routine_owner_ = e->owner;
  e->running = true;
  // The old condition is dropped before resuming, so it cannot hold back the next wait if that one
  // sets no condition.
  h.promise().ready = nullptr;
  h.resume();
  routine_owner_ = previous_owner;
  e = &routines_[index];  // the routine may have started others
  e->running = false;
  if (h.done() || e->stopped) {
    e->stopped = true;
    *e->finished = true;
    h.destroy();
    e->handle = {};
  }
}

void World::RunRoutines() {
  // The count is taken first, so routines started during this pass, which have already had their
  // first run, are not resumed again until the next one.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) ResumeRoutine(i, false);
  std::erase_if(routines_, [](const RoutineEntry& r) { return (r.stopped || !r.handle) && !r.running; });
}

}  // namespace engine
