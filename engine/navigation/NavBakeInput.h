#pragma once
// The bake's input as its tiles take it, gathered once from a NavMeshInput: the settings made safe
// and counted in whole cells, the grid of tiles, the clean triangles cut to the tiles, and the
// volumes to mark. Areas here are Recast's: area n travels as n + 1, and 0 is "nothing here".
#include <string>
#include <vector>

#include "engine/navigation/NavBakeBounds.h"
#include "engine/navigation/NavMeshInput.h"

namespace engine {

// A convex footprint ready to mark: Recast's vertex triples (x, 0, z), their extent on the ground,
// and the heights it covers, kept within the bake's.
struct NavBakeVolume {
  std::vector<float> footprint;
  float min_x, max_x, min_z, max_z;
  float min_y, max_y;
  unsigned char area;
};

struct NavBakeInput {
  NavBakeSettings settings;  // finite, positive where they must be, and within what whole cells hold
  // The agent in cells, as Recast counts it.
  int walkable_height = 0;
  int walkable_climb = 0;
  int walkable_radius = 0;
  int border = 0;  // cells baked around each tile besides its own
  int min_region_cells = 0;
  NavBakeGrid grid;
  std::vector<float> verts;           // vertex triples
  std::vector<int> tris;              // three indices into verts each
  std::vector<unsigned char> areas;   // one per triangle
  std::vector<float> tri_box;         // min x, max x, min z, max z per triangle
  std::vector<NavBakeVolume> obstacles;  // cut out, with the agent's radius around them
  std::vector<NavBakeVolume> marks;      // walkable ground inside takes their area

  // False, with the reason in `error`, when no walkable ground is left to bake. Broken triangles
  // (bad indices, points that are not finite) are skipped.
  static bool Gather(const NavMeshInput& in, NavBakeInput& out, std::string& error);
};

}  // namespace engine
