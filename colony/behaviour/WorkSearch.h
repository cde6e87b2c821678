#pragma once
// The nearest of a live list that passes a test, as the kinds' own searches find it (3D distance
// strictly below the range and the best so far, so the earlier one wins a tie), but with the
// distance asked first: the test (a worker count, a harvest check) runs only for a candidate that
// would be taken. The result is the same as testing first, since the tests change nothing.
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace Quarrow {

// The search, with `position_at(index, item)` giving each entry's position.
template <class T, class PositionAt, class Test>
T* NearestPassingBy(const std::vector<T*>& list, const glm::vec3& pos, float range, PositionAt position_at,
                    Test passes) {
  T* best = nullptr;
  float best_dist = range;
  for (size_t i = 0; i < list.size(); ++i) {
    T* item = list[i];
    if (!item) continue;
    const float d = glm::distance(position_at(i, *item), pos);
    if (!(d < best_dist) || !passes(*item)) continue;
    best = item;
    best_dist = d;
  }
  return best;
}

template <class T, class Pos, class Test>
T* NearestPassing(const std::vector<T*>& list, const glm::vec3& pos, float range, Pos position_of,
                  Test passes) {
  return NearestPassingBy(list, pos, range, [&](size_t, const T& item) { return position_of(item); }, passes);
}

// With each entry's position given beside the list.
template <class T, class Test>
T* NearestPassingAt(const std::vector<T*>& list, const glm::vec3* positions, const glm::vec3& pos, float range,
                    Test passes) {
  return NearestPassingBy(list, pos, range, [&](size_t i, const T&) { return positions[i]; }, passes);
}

}  // namespace Quarrow
