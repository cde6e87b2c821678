#pragma once
// Walkable paths between two points. Requests go into one first-in first-out queue and are
// answered on the main loop within a per-frame budget: while the frame's budget lasts (and nothing
// older waits) a request is answered, and its callback run, before CalculatePath returns; past it
// the request waits for the next frames' ProcessQueue, oldest first. A crowd re-pathing in one
// frame thus costs at most `budget_per_frame` searches a frame. The queue belongs to the world the
// requests were made in: one left waiting when that world went is freed with it unanswered, so a
// new world never spends its budget on it.
//
// A target on another island of the mesh than the start (no walkable connection at all) is known
// before searching: it is answered at once as a partial path that stays at the start, where a
// search would have spent its whole node budget to find the same "cannot get there".
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "colony/core/NavMeshToolPath.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class NavMeshTool {
 public:
  using Callback = std::function<void(const NavMeshToolPath& path)>;

  // Path searches answered per frame of the current world; 0 or less: no limit.
  static inline int budget_per_frame = 64;

  // Queues a request; answers queued ones while this frame's budget lasts. The callback gets the
  // answered record, possibly before this returns.
  static void CalculatePath(const glm::vec3& from, const glm::vec3& to, int32_t layerMask, float max_dist,
                            const Callback& callback);
  // Answers the oldest queued request (nothing when the queue is empty), then calls its callback:
  // both ends placed on the mesh within max_dist on the allowed areas, then the path between them.
  static void CalculateThread();
  // Answers queued requests while this frame's budget lasts; every pathfinder calls it each frame.
  static void ProcessQueue();
  // Requests waiting for an answer.
  static size_t CountQueued();
  // Drops every waiting request without calling back (a world torn down).
  static void ClearQueue();

 private:
  struct Pending {
    std::shared_ptr<NavMeshToolPath> request;
    Callback callback;
  };
  // Pending requests of the current world, oldest first; safe for concurrent use.
  static std::mutex thread_mutex;
  static engine::PerWorld<std::deque<Pending>> thread_list;
};

}  // namespace Quarrow
