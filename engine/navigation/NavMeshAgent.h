#pragma once
// Walks its object along a navigation path. Setting a destination asks the object's world for a
// path at once (both ends snapped to the mesh within `sample_distance`); each update then moves the
// object along the corners at `speed` (scaled time) and turns it toward where it walks, until it is
// `stopping_distance` short of the end (along the path), where the path is dropped. A partial path
// is walked to its end.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/navigation/NavHit.h"
#include "engine/navigation/NavPath.h"

namespace engine {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;               // units per second
  float stopping_distance = 0.0f;
  float angular_speed = 360.0f;     // degrees per second; 0 never turns the object
  NavAreaMask area_mask = kAllNavAreas;
  float sample_distance = 2.0f;     // how far off the mesh the agent and its destinations may be
  bool is_stopped = false;          // keeps the path but stands still

  // False (and the old path dropped) when there is no mesh, an end is off it, or no path exists.
  bool SetDestination(const glm::vec3& target);
  // Where the current path was asked to lead, on the mesh.
  glm::vec3 destination() const { return destination_; }
  bool hasPath() const { return has_path_; }
  NavPathStatus pathStatus() const { return path_.status; }
  // The corners still ahead, the next first.
  std::vector<glm::vec3> remainingCorners() const;
  // Along the path from the object to its end; 0 without a path.
  float remainingDistance() const;
  glm::vec3 velocity() const { return velocity_; }
  void ResetPath();
  // Puts the object at the mesh point nearest to `position` and drops the path; false when there
  // is none within `sample_distance`.
  bool Warp(const glm::vec3& position);

  void OnUpdate() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("stopping_distance", &NavMeshAgent::stopping_distance);
    t.Field("angular_speed", &NavMeshAgent::angular_speed);
    t.Field("area_mask", &NavMeshAgent::area_mask);
    t.Field("sample_distance", &NavMeshAgent::sample_distance);
    t.Field("is_stopped", &NavMeshAgent::is_stopped);
  }

 private:
  NavPath path_;
  size_t next_ = 0;
  glm::vec3 destination_{0.0f};
  glm::vec3 velocity_{0.0f};
  bool has_path_ = false;
};

}  // namespace engine
