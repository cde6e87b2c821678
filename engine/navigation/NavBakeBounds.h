#pragma once
// What one bake covers, and the tiles it lays over the scenery. Recast rasterizes in floats, which
// lose the cell size far from the origin, keeps heights in 13 bits, and shares 22 bits of a polygon
// id between tile and polygon; past these, one oversized collider would abort or corrupt the bake,
// so the box around the scenery is cut down to the part nearest the origin, with a warning.
#include <string>

#include <glm/glm.hpp>

#include "engine/navigation/NavMeshInput.h"

namespace engine {

// What one bake covers at most, besides the settings' cell budget.
constexpr double kMaxBakeCoordinate = 1e5;
constexpr int kMaxBakeTiles = 1 << 14;
constexpr int kMaxHeightCells = 8000;

// An axis-aligned box in double, so that distant scenery can be measured.
struct NavBakeBox {
  glm::dvec3 min, max;
  bool Contains(const glm::dvec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

// The tiles of one bake: tile (x, z) covers tile_size cells along each side from
// bmin + (x, 0, z) * tile_size * cell_size, and every tile runs from bmin.y up to bmax.y.
struct NavBakeGrid {
  glm::vec3 bmin{0.0f};
  glm::vec3 bmax{0.0f};
  int tiles_x = 1;
  int tiles_z = 1;
  int poly_bits = 0;  // of a polygon id, the bits left for the polygon within its tile

  // The grid over scenery whose triangles lie between `scenery_min` and `scenery_max`, with an
  // agent's headroom above and below, for settings already made safe. Scenery beyond what one bake
  // covers is left out with a warning. False, with the reason in `error`, when none of it is left.
  static bool Fit(const glm::vec3& scenery_min, const glm::vec3& scenery_max, const NavBakeSettings& settings,
                  NavBakeGrid& out, std::string& error);
};

}  // namespace engine
