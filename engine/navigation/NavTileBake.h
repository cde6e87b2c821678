#pragma once
// The bake of one tile: Recast rasterizes the triangles that reach the tile and its border, cuts
// the obstacles out, erodes what is left by the agent's radius, marks the area volumes and builds
// polygons, which go into the Detour mesh as that tile. The polygons carry the game's area numbers
// again, and the flags 1 << area.
#include <memory>
#include <vector>

class dtNavMesh;
class rcContext;

namespace engine {

struct NavBakeInput;

// Bakes the tiles of a bake one after another, keeping its scratch space between them.
class NavTileBaker {
 public:
  NavTileBaker();
  ~NavTileBaker();

  // Bakes tile (x, z) of the input's grid into `mesh`, which is set up for that grid. The number
  // of polygons added; 0 when the tile is left out: nothing walkable came out of it, it has too
  // many polygons for one tile (with a warning), or Recast or Detour gave up on it.
  int Bake(const NavBakeInput& input, int x, int z, dtNavMesh& mesh);

 private:
  std::unique_ptr<rcContext> context_;
  std::vector<int> tris_;             // the triangles that reach the tile
  std::vector<unsigned char> areas_;  // ... and their areas
};

}  // namespace engine
