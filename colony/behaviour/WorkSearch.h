#pragma once
// The nearest of a live list that passes a test, as the kinds' own searches find it (3D distance
// strictly below the range and the best so far, so the earlier one wins a tie), but with the
// distance asked first: the test (a worker count, a harvest check) runs only for a candidate that
// would be taken. The result is the same as testing first, since the tests change nothing.
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace Quarrow {

template <class T, class Pos, class Test>
T* NearestPassing(const std::vector<T*>& list, const glm::vec3& pos, float range, Pos position_of,
                  Test passes) {
  T* best = nullptr;
  float best_dist = range;
  for (T* item : list) {
    if (!item) continue;
    const float d = glm::distance(position_of(*item), pos);
    if (!(d < best_dist) || !passes(*item)) continue;
    best = item;
    best_dist = d;
  }
  return best;
}

// The same search with each entry's position given beside the list.
template <class T, class Test>
T* NearestPassingAt(const std::vector<T*>& list, const glm::vec3* positions, const glm::vec3& pos, float range,
                    Test passes) {
  T* best = nullptr;
  float best_dist = range;
  for (size_t i = 0; i < list.size(); ++i) {
    T* item = list[i];
    if (!item) continue;
    const float d = glm::distance(positions[i], pos);
    if (!(d < best_dist) || !passes(*item)) continue;
    best = item;
    best_dist = d;
  }
  return best;
}

}  // namespace Quarrow
