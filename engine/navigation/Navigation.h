#pragma once
// Navigation queries against the current world (NavigationSystem). Answers come at once; without a
// current world or a mesh every query fails.
#include <memory>

#include "engine/navigation/NavHit.h"
#include "engine/navigation/NavPath.h"
#include "engine/navigation/Navigator.h"

namespace engine {

class Navigation {
 public:
  // The nearest point of the mesh within `max_distance` (three-dimensional) on the given areas.
  static bool SamplePosition(const glm::vec3& position, float max_distance, NavAreaMask areas, NavHit& hit);
  // A path between two points on the mesh; `path` gets the status and the corners.
  static NavPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas, NavPath& path);
  // False only when the two points lie on islands of the mesh that no walk connects (true without
  // a mesh, or when the navigator cannot tell).
  static bool IsConnected(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas);
  // Bakes the current world's mesh again.
  static bool Bake();
  // A stand-in for the baked mesh (nullptr gives the mesh back).
  static void SetNavigator(std::shared_ptr<Navigator> navigator);
};

}  // namespace engine
