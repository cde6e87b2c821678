/*
 * Moves an object along a path of corners over the navigation mesh. SetDestination gets the path
 * from the world's Navigator, and OnUpdate spends each frame's travel on the corners from next_
 * onward until the path ends. has_path_ gates the movement as well as the queries about what is
 * left.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

ENGINE_REGISTER_TYPE(NavMeshAgent, "NavMeshAgent");

namespace {
Navigator* NavigatorOf(const Component& c) {
  auto* system = c.gameObject().world().GetSystem<NavigationSystem>();
  return system ? system->navigator() : nullptr;
}
}  // namespace

// Status falls back to NavPath's default, Failed; destination_ keeps its last value.
void NavMeshAgent::ResetPath() {
  path_ = NavPath{};
  next_ = 0;
  has_path_ = false;
  velocity_ = glm::vec3(0);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  ResetPath();
  Navigator* nav = NavigatorOf(*this);
  if (!nav) return false;
  NavHit start, end;
  if (!nav->SamplePosition(transform().position(), sample_distance, area_mask, start) ||
      !nav->SamplePosition(target, sample_distance, area_mask, end))
    return false;
  NavPath path;
  // A Partial path passes this test and is walked like a complete one.
  if (nav->CalculatePath(start.position, end.position, area_mask, path) == NavPathStatus::Failed ||
      path.corners.empty())
    return false;
  path_ = std::move(path);
  // A path of one corner has nothing after it, so that corner itself becomes the target.
  next_ = path_.corners.size() > 1 ? 1 : 0;  // the first corner is where the agent stands
  destination_ = end.position;
  has_path_ = true;
  return true;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  Navigator* nav = NavigatorOf(*this);
  NavHit hit;
  // Sampling comes before ResetPath, so a failed warp leaves position and path as they were.
  if (!nav || !nav->SamplePosition(position, sample_distance, area_mask, hit)) return false;
  ResetPath();
  transform().SetPosition(hit.position);
  return true;
}

std::vector<glm::vec3> NavMeshAgent::remainingCorners() const {
  if (!has_path_) return {};
  return {path_.corners.begin() + long(next_), path_.corners.end()};
}

float NavMeshAgent::remainingDistance() const {
  if (!has_path_ || next_ >= path_.corners.size()) return 0;
  float total = glm::length(path_.corners[next_] - transform().position());
  for (size_t i = next_ + 1; i < path_.corners.size(); ++i) total += glm::length(path_.corners[i] - path_.corners[i - 1]);
  return total;
}

void NavMeshAgent::OnUpdate() {
  velocity_ = glm::vec3(0);
  if (!has_path_ || is_stopped) return;
  const float dt = Time::deltaTime();
  // Written as a negation so NaN is refused too; the velocity below divides by dt.
  if (!(dt > 0)) return;
  const glm::vec3 start = transform().position();
  glm::vec3 pos = start;
  // How far it may still go before it stands `stopping_distance` short of the end.
  float allowed = remainingDistance() - std::max(stopping_distance, 0.0f);
  float budget = std::max(speed, 0.0f) * dt;
  bool arrived = allowed <= 1e-4f;
  // One frame may pass several corners: with speed 3.5 and dt 0.1 the budget is 0.35, so a corner
  // 0.2 ahead uses 0.2 and the other 0.15 goes toward the next.
  while (!arrived && budget > 0 && next_ < path_.corners.size()) {
    const glm::vec3 d = path_.corners[next_] - pos;
    const float len = glm::length(d);
    const float step = std::min({budget, len, allowed});
    // A corner at the current position gives no direction to divide out; it is simply passed
    // below.
    if (len > 1e-6f) pos += d * (step / len);
    budget -= step;
    allowed -= step;
    if (len - step <= 1e-4f) ++next_;
    arrived = allowed <= 1e-4f || next_ >= path_.corners.size();
  }
  transform().SetPosition(pos);
  velocity_ = (pos - start) / dt;
  const glm::vec3 flat(velocity_.x, 0, velocity_.z);
  if (angular_speed > 0 && glm::length(flat) > 1e-4f) {
    const glm::quat from = transform().rotation();
    // Yaw 0 faces +z and walking along +x gives 90; height is left out, so slopes don't pitch the
    // object.
    const glm::quat to = QuatFromEuler(glm::vec3(0, glm::degrees(std::atan2(flat.x, flat.z)), 0));
    const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
    // The share of the turn this frame covers: 90 degrees to go at 360 per second with dt 0.05
    // gives 18 / 90 = 0.2.
    const float t = angle > 1e-3f ? std::min(1.0f, angular_speed * dt / angle) : 1.0f;
    transform().SetRotation(glm::slerp(from, to, t));
  }
  // The path's status and this frame's velocity survive arrival; the next update zeroes the
  // velocity.
  if (arrived) {
    path_.corners.clear();
    next_ = 0;
    has_path_ = false;
  }
}

}  // namespace engine
