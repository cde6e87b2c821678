#include "colony/core/NavMeshTool.h"

#include "engine/navigation/Navigation.h"

namespace Quarrow {

std::mutex NavMeshTool::thread_mutex;
std::deque<std::shared_ptr<NavMeshToolPath>> NavMeshTool::thread_list;

void NavMeshTool::CalculatePath(const glm::vec3& from, const glm::vec3& to, int32_t layerMask, float max_dist,
                                const Callback& callback) {
  auto request = std::make_shared<NavMeshToolPath>();
  request->from = from;
  request->to = to;
  request->layerMask = layerMask;
  request->max_dist = max_dist;
  {
    std::lock_guard<std::mutex> lock(thread_mutex);
    thread_list.push_back(request);
  }
  CalculateThread();
  if (callback) callback(*request);
}

void NavMeshTool::CalculateThread() {
  std::shared_ptr<NavMeshToolPath> request;
  {
    std::lock_guard<std::mutex> lock(thread_mutex);
    if (thread_list.empty()) return;
    request = thread_list.front();
    thread_list.pop_front();
  }
  const auto areas = static_cast<engine::NavAreaMask>(request->layerMask);
  engine::NavHit start, end;
  if (engine::Navigation::SamplePosition(request->from, request->max_dist, areas, start) &&
      engine::Navigation::SamplePosition(request->to, request->max_dist, areas, end)) {
    engine::NavPath path;
    const engine::NavPathStatus status = engine::Navigation::CalculatePath(start.position, end.position, areas, path);
    request->success = status == engine::NavPathStatus::Complete || status == engine::NavPathStatus::Partial;
    request->path = std::move(path.corners);
  }
  request->completed = true;
}

}  // namespace Quarrow
