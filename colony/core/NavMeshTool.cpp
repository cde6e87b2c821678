/*
 * Answers queued path requests on the calling thread, within a per-frame allowance. CalculatePath
 * appends a request and drains the queue through ProcessQueue, which takes one unit of budget for
 * each CalculateThread call. The mutex is held only while the queue is touched, so searches and
 * callbacks run unlocked.
 */
#include "colony/core/NavMeshTool.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"

namespace Quarrow {

std::mutex NavMeshTool::thread_mutex;
engine::PerWorld<std::deque<NavMeshTool::Pending>> NavMeshTool::thread_list;

namespace {

// Searches made in the current frame of one world; a new world starts afresh.
struct PathBudget {
  uint64_t frame = 0;
  int used = 0;
};

// True when one more search fits in this frame.
bool TakeBudget() {
  if (NavMeshTool::budget_per_frame <= 0) return true;
  engine::World* world = engine::World::CurrentOrNull();
  // Without a world there is no counter to charge, so the search is allowed.
  if (!world) return true;
  PathBudget& budget = world->Resource<PathBudget>();
  const uint64_t frame = world->time().frame_count;
  // The count resets lazily, on the first request for budget in a new frame. With a limit of 64,
  // the 64th search raises used to 64 and the next call returns false until the frame number
  // changes.
  if (budget.frame != frame) {
    budget.frame = frame;
    budget.used = 0;
  }
  if (budget.used >= NavMeshTool::budget_per_frame) return false;
  ++budget.used;
  return true;
}

}  // namespace

void NavMeshTool::CalculatePath(const glm::vec3& from, const glm::vec3& to, int32_t layerMask, float max_dist,
                                const Callback& callback) {
  auto request = std::make_shared<NavMeshToolPath>();
  request->from = from;
  request->to = to;
  request->layerMask = layerMask;
  request->max_dist = max_dist;
  {
    std::lock_guard<std::mutex> lock(thread_mutex);
    thread_list.value().push_back({request, callback});
  }
  ProcessQueue();
}

void NavMeshTool::ProcessQueue() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(thread_mutex);
      // Tested before TakeBudget, so that an empty queue uses up no budget.
      if (thread_list.empty()) return;
    }
    if (!TakeBudget()) return;
    CalculateThread();
  }
}

size_t NavMeshTool::CountQueued() {
  std::lock_guard<std::mutex> lock(thread_mutex);
  return thread_list.size();
}

void NavMeshTool::ClearQueue() {
  std::lock_guard<std::mutex> lock(thread_mutex);
  thread_list.clear();
}

// Charges no budget itself; ProcessQueue has already done so.
void NavMeshTool::CalculateThread() {
  Pending pending;
  {
    std::lock_guard<std::mutex> lock(thread_mutex);
    if (thread_list.empty()) return;
    // The entry leaves the queue before it is answered, so a callback may queue more requests or
    // clear the queue without disturbing this one.
    pending = std::move(thread_list.front());
    thread_list.pop_front();
  }
  NavMeshToolPath& request = *pending.request;
  const auto areas = static_cast<engine::NavAreaMask>(request.layerMask);
  engine::NavHit start, end;
  if (engine::Navigation::SamplePosition(request.from, request.max_dist, areas, start) &&
      engine::Navigation::SamplePosition(request.to, request.max_dist, areas, end)) {
    if (!engine::Navigation::IsConnected(start.position, end.position, areas)) {
      // Another island: the search could only end where it starts.
      request.success = true;
      request.path = {start.position};
    } else {
      engine::NavPath path;
      const engine::NavPathStatus status =
          engine::Navigation::CalculatePath(start.position, end.position, areas, path);
      // A partial path counts as success, so callers that must arrive have to compare
      // GetDestination with their target.
      request.success = status == engine::NavPathStatus::Complete || status == engine::NavPathStatus::Partial;
      request.path = std::move(path.corners);
    }
  }
  // Also reached when an end is off the mesh: the callback still runs, with success false and an
  // empty path.
  request.completed = true;
  if (pending.callback) pending.callback(request);
}

}  // namespace Quarrow
