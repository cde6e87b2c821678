#pragma once
// A stand-in navigator for tests: every point is on the mesh and every path is the straight line
// between its ends. It counts the requests it answers.
#include "engine/navigation/Navigator.h"

namespace engine {

class StraightLineNavigator : public Navigator {
 public:
  bool SamplePosition(const glm::vec3& position, float max_distance, NavAreaMask areas, NavHit& hit) override;
  NavPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas, NavPath& path) override;

  int samples = 0;
  int paths = 0;
};

}  // namespace engine
