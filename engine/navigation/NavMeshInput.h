#pragma once
// Everything a navigation mesh is baked from, in world space: the static surfaces, the volumes to
// cut out, the volumes that carry another area number, and the agent the mesh is made for.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct NavBakeSettings {
  float agent_radius = 0.5f;   // the mesh keeps this far from walls and obstacles
  float agent_height = 2.0f;   // the headroom an agent needs
  float agent_climb = 0.4f;    // the highest step an agent walks up
  float agent_slope = 45.0f;   // the steepest walkable ground, degrees
  float cell_size = 0.25f;     // the bake's horizontal resolution
  float cell_height = 0.1f;    // ... and its vertical one
  int tile_size = 128;         // cells along a tile's side
  float min_region_area = 2.0f;  // walkable islands smaller than this (square units) are dropped
  int default_area = 0;          // the area number of walkable ground
  int max_search_nodes = 4096;   // a path search visits at most this many polygons
  std::vector<float> area_costs;  // walking cost per area number (missing ones cost 1)
  // The most cells one bake covers (1024 x 1024 units at the default cell size); scenery beyond is
  // left out, keeping the part nearest the origin, with a warning.
  double max_cells = double(1 << 24);
};

// A convex footprint (its points' x and z; the hull is taken) between two heights.
struct NavVolume {
  std::vector<glm::vec3> points;
  float min_y = 0;
  float max_y = 0;
  int area = 0;
};

struct NavMeshInput {
  NavBakeSettings settings;
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;       // three indices each, front faces counter-clockwise from outside
  std::vector<bool> ground;         // per triangle: walkable ground (when not too steep) or not
  std::vector<NavVolume> obstacles;     // cut out, with the agent's radius around them
  std::vector<NavVolume> area_volumes;  // walkable ground inside takes their area number
};

}  // namespace engine
