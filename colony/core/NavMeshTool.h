#pragma once
// Walkable paths between two points. Requests are queued and answered on the main loop at once:
// the callback runs before CalculatePath returns.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "colony/core/NavMeshToolPath.h"

namespace Quarrow {

class NavMeshTool {
 public:
  using Callback = std::function<void(const NavMeshToolPath& path)>;

  // Queues a request, answers the oldest one, then hands the new record to `callback`.
  static void CalculatePath(const glm::vec3& from, const glm::vec3& to, int32_t layerMask, float max_dist,
                            const Callback& callback);
  // Answers the oldest queued request (nothing when the queue is empty): both ends placed on the
  // mesh within max_dist on the allowed areas, then the path between them.
  static void CalculateThread();

 private:
  // Pending requests, oldest first; safe for concurrent use.
  static std::mutex thread_mutex;
  static std::deque<std::shared_ptr<NavMeshToolPath>> thread_list;
};

}  // namespace Quarrow
