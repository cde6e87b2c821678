#include "engine/navigation/NavBakeBounds.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>
#include <Recast.h>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Of [lo, hi], the stretch at most `size` long that lies nearest to 0.
void Narrow(double& lo, double& hi, double size) {
  if (hi - lo <= size) return;
  const double center = std::clamp(0.0, lo + 0.5 * size, hi - 0.5 * size);
  lo = center - 0.5 * size;
  hi = center + 0.5 * size;
}

}  // namespace

bool NavBakeGrid::Fit(const glm::vec3& scenery_min, const glm::vec3& scenery_max, const NavBakeSettings& s,
                      NavBakeGrid& out, std::string& error) {
  const float cs = s.cell_size, ch = s.cell_height;
  glm::vec3 bmin = scenery_min, bmax = scenery_max;
  // The bake's box: the scenery with an agent's headroom, cut down to what one bake covers.
  const NavBakeBox scenery{glm::dvec3(bmin) - glm::dvec3(0, s.agent_height, 0),
                           glm::dvec3(bmax) + glm::dvec3(0, s.agent_height, 0)};
  NavBakeBox box = scenery;
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = std::max(box.min[axis], -kMaxBakeCoordinate);
    box.max[axis] = std::min(box.max[axis], kMaxBakeCoordinate);
    if (box.min[axis] > box.max[axis]) {
      error = format("the static scenery lies farther than {0} units from the origin", kMaxBakeCoordinate);
      return false;
    }
  }
  Narrow(box.min.y, box.max.y, double(kMaxHeightCells) * ch);
  const int ts = s.tile_size;
  const double tile_span = double(ts) * cs;
  double tiles_x_cap = std::max(std::ceil((box.max.x - box.min.x) / tile_span), 1.0);
  double tiles_z_cap = std::max(std::ceil((box.max.z - box.min.z) / tile_span), 1.0);
  const double max_cells = std::isfinite(s.max_cells) ? s.max_cells : NavBakeSettings().max_cells;
  const double allowed_tiles = std::clamp(std::floor(max_cells / (double(ts) * ts)), 1.0, double(kMaxBakeTiles));
  if (tiles_x_cap * tiles_z_cap > allowed_tiles) {
    // The shorter side is kept whole when the longer one can make up for it.
    const bool x_longer = tiles_x_cap >= tiles_z_cap;
    double& longer = x_longer ? tiles_x_cap : tiles_z_cap;
    double& shorter = x_longer ? tiles_z_cap : tiles_x_cap;
    if (shorter * shorter > allowed_tiles)
      shorter = longer = std::floor(std::sqrt(allowed_tiles));
    else
      longer = std::floor(allowed_tiles / shorter);
    Narrow(box.min.x, box.max.x, tiles_x_cap * tile_span);
    Narrow(box.min.z, box.max.z, tiles_z_cap * tile_span);
  }
  const bool cut_x = box.min.x != scenery.min.x || box.max.x != scenery.max.x;
  const bool cut_y = box.min.y != scenery.min.y || box.max.y != scenery.max.y;
  const bool cut_z = box.min.z != scenery.min.z || box.max.z != scenery.max.z;
  if (cut_x || cut_y || cut_z) {
    const glm::dvec3 whole = scenery.max - scenery.min, kept = box.max - box.min, mid = (box.min + box.max) * 0.5;
    Log::Warning(format("Navigation bake: the static scenery spans {0:F0} x {1:F0} x {2:F0} units, more than one "
                        "bake covers; only {3:F0} x {4:F0} x {5:F0} around ({6:F0}, {7:F0}, {8:F0}) is baked",
                        whole.x, whole.y, whole.z, kept.x, kept.y, kept.z, mid.x, mid.y, mid.z));
  }
  if (cut_x) bmin.x = float(box.min.x), bmax.x = float(box.max.x);
  if (cut_z) bmin.z = float(box.min.z), bmax.z = float(box.max.z);
  // Recast puts a surface on top of the cell it falls in. Cells are laid half a cell off whole
  // multiples of their height and the mesh is lowered by half a cell, so flat ground at such a
  // height (0 above all) comes out exactly where it is and any other within half a cell.
  if (cut_y) {
    bmin.y = std::floor(float(box.min.y) / ch) * ch - 0.5f * ch;
    bmax.y = float(box.max.y);
  } else {
    bmin.y = std::floor((bmin.y - s.agent_height) / ch) * ch - 0.5f * ch;
    bmax.y += s.agent_height;
  }

  int grid_w = 0, grid_h = 0;
  rcCalcGridSize(&bmin.x, &bmax.x, cs, &grid_w, &grid_h);
  grid_w = std::min(grid_w, int(tiles_x_cap) * ts);
  grid_h = std::min(grid_h, int(tiles_z_cap) * ts);
  const int tiles_x = std::max((grid_w + ts - 1) / ts, 1), tiles_z = std::max((grid_h + ts - 1) / ts, 1);
  const int tile_bits = int(dtIlog2(dtNextPow2(unsigned(tiles_x * tiles_z))));
  if (tile_bits > 14) {
    error = "the ground spans too many tiles; raise tile_size or cell_size";
    return false;
  }
  out.bmin = bmin;
  out.bmax = bmax;
  out.tiles_x = tiles_x;
  out.tiles_z = tiles_z;
  out.poly_bits = std::min(22 - tile_bits, 16);
  return true;
}

}  // namespace engine
