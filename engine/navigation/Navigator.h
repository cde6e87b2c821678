#pragma once
// What the game asks of navigation, behind one small interface so that a test can put a
// straight-line stand-in in place of the baked mesh. Answers are synchronous.
#include "engine/navigation/NavHit.h"
#include "engine/navigation/NavPath.h"

namespace engine {

class Navigator {
 public:
  virtual ~Navigator() = default;
  // The nearest point of the mesh to `position`, among the areas in `areas`, no farther away than
  // `max_distance` (measured in three dimensions). False, with `hit` untouched, when there is none.
  virtual bool SamplePosition(const glm::vec3& position, float max_distance, NavAreaMask areas, NavHit& hit) = 0;
  // A path between two points that lie on the mesh (within a small tolerance), over `areas`.
  // `path` is filled in (status and corners) and its status returned.
  virtual NavPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas,
                                      NavPath& path) = 0;
  // False only when the two points (on the mesh) lie on islands with no walkable connection over
  // `areas`, known without a path search. True when unsure.
  virtual bool IsConnected(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas) { return true; }
};

}  // namespace engine
