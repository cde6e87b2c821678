#pragma once
// A point found on the navigation mesh.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

// Sets of area numbers 0..15 (1 << area); all bits set (-1 as a signed mask) is every area.
using NavAreaMask = uint32_t;
constexpr NavAreaMask kAllNavAreas = 0xFFFFFFFFu;
// Area 1 is never walkable: an area volume marked with it cuts the mesh like an obstacle.
constexpr int kNotWalkableArea = 1;
constexpr int kNavAreaCount = 16;

struct NavHit {
  glm::vec3 position{0.0f};  // on the mesh
  float distance = 0;        // straight-line distance from the point asked about
  int area = 0;              // the area number of the polygon found
};

}  // namespace engine
