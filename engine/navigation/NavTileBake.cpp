/*
 * Turns one tile of the gathered bake input into polygons and adds them to a Detour mesh. Bake
 * selects the triangles touching the tile and its border, BuildPolygons takes them through
 * Recast's stages, SetAreasAndFlags translates the areas, and AddToMesh packs the result and hands
 * it over. An empty tile and a failed one both count as 0 polygons, so the caller cannot tell them
 * apart by the result. The triangle lists are members refilled by every call, so one baker must
 * not bake two tiles at the same time.
 */
#include "engine/navigation/NavTileBake.h"

#include <algorithm>
#include <string>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/Log.h"
#include "engine/navigation/NavBakeInput.h"
#include "engine/navigation/NavHit.h"

namespace engine {
namespace {

// Detour's own limit, DT_VERTS_PER_POLYGON; dtCreateNavMeshData refuses a larger count.
constexpr int kVertsPerPoly = 6;

class BakeContext : public rcContext {
 public:
  BakeContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // Only Recast's errors reach the log, as warnings, because a tile that fails is left out and
    // the bake can go on.
    if (category == RC_LOG_ERROR) Log::Warning("Navigation bake: " + std::string(msg, size_t(std::max(len, 0))));
  }
};

// Recast's objects must go back through its own free functions, not delete; the overloads let one
// deleter serve all of them.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Touching counts as overlapping, so a triangle on a seam goes to both tiles. Height is not
// compared.
bool Overlaps(float min_x, float max_x, float min_z, float max_z, const float* bmin, const float* bmax) {
  return min_x <= bmax[0] && max_x >= bmin[0] && min_z <= bmax[2] && max_z >= bmin[2];
}

// The tile and its border, with the agent and the detail Recast works to.
rcConfig ConfigureTile(const NavBakeInput& in, int tx, int tz) {
  const NavBakeSettings& s = in.settings;
  const float cs = s.cell_size, ch = s.cell_height;
  const int ts = s.tile_size, border = in.border;
  const glm::vec3 &bmin = in.grid.bmin, &bmax = in.grid.bmax;
  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = s.agent_slope;
  cfg.walkableHeight = in.walkable_height;
  cfg.walkableClimb = in.walkable_climb;
  cfg.walkableRadius = in.walkable_radius;
  // Twelve world units as cells: 48 at a cell size of 0.25.
  cfg.maxEdgeLen = int(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = in.min_region_cells;
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.tileSize = ts;
  cfg.borderSize = border;
  cfg.width = cfg.height = ts + 2 * border;
  cfg.detailSampleDist = cs * 6;
  cfg.detailSampleMaxError = ch;
  // With 128 cells of 0.25 and a border of 4, tile 1 runs from 32 - 1 = 31 to 64 + 1 = 65 units
  // past the grid's minimum: 34 units, or the 136 cells of cfg.width.
  cfg.bmin[0] = bmin.x + float(tx * ts) * cs - float(border) * cs;
  cfg.bmin[1] = bmin.y;
  cfg.bmin[2] = bmin.z + float(tz * ts) * cs - float(border) * cs;
  cfg.bmax[0] = bmin.x + float((tx + 1) * ts) * cs + float(border) * cs;
  cfg.bmax[1] = bmax.y;
  cfg.bmax[2] = bmin.z + float((tz + 1) * ts) * cs + float(border) * cs;
  return cfg;
}

// Recast's way from the tile's triangles to its polygons. False when it gives up on the tile or
// no outline is left.
bool BuildPolygons(rcContext& ctx, const NavBakeInput& in, const rcConfig& cfg, const std::vector<int>& tris,
                   const std::vector<unsigned char>& areas, RecastPtr<rcPolyMesh>& polys,
                   RecastPtr<rcPolyMeshDetail>& detail) {
  const int walkable_height = cfg.walkableHeight, walkable_climb = cfg.walkableClimb;
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  if (!rcRasterizeTriangles(&ctx, in.verts.data(), int(in.verts.size() / 3), tris.data(), areas.data(),
                            int(areas.size()), *solid, walkable_climb))
    return false;
  // The order matters: this filter makes low steps walkable again and would undo the ledge filter
  // if it ran after it.
  rcFilterLowHangingWalkableObstacles(&ctx, walkable_climb, *solid);
  rcFilterLedgeSpans(&ctx, walkable_height, walkable_climb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, walkable_height, *solid);
  RecastPtr<rcCompactHeightfield> field(rcAllocCompactHeightfield());
  if (!field || !rcBuildCompactHeightfield(&ctx, walkable_height, walkable_climb, *solid, *field)) return false;
  // Later stages read only the compact field, so the larger structure is freed before they
  // allocate.
  solid.reset();
  // Recast sees surfaces, not solids: the floor inside a closed box and its roof would stay
  // walkable, so obstacle volumes are cut out from below their base up to their top.
  for (const NavBakeVolume& o : in.obstacles)
    if (o.footprint.size() >= 9 && Overlaps(o.min_x, o.max_x, o.min_z, o.max_z, cfg.bmin, cfg.bmax))
      rcMarkConvexPolyArea(&ctx, o.footprint.data(), int(o.footprint.size() / 3), o.min_y, o.max_y, RC_NULL_AREA,
                           *field);
  // Erosion follows the obstacles so that the agent's radius is kept from them as well as from
  // walls and ledges.
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *field)) return false;
  // Marking skips cells that are already null, so a mark cannot bring back ground that was cut or
  // eroded. Nine floats are three points, the fewest that enclose an area.
  for (const NavBakeVolume& m : in.marks)
    if (m.footprint.size() >= 9 && Overlaps(m.min_x, m.max_x, m.min_z, m.max_z, cfg.bmin, cfg.bmax))
      rcMarkConvexPolyArea(&ctx, m.footprint.data(), int(m.footprint.size() / 3), m.min_y, m.max_y, m.area, *field);
  // rcBuildRegions grows its regions from these distances, so they must be computed first.
  if (!rcBuildDistanceField(&ctx, *field)) return false;
  // Border cells have shaped the erosion and distances but get no walkable region, so polygons
  // stop at the tile's own edge, where the neighbour's begin.
  if (!rcBuildRegions(&ctx, *field, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *field, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return false;
  // Nothing may be left after erosion and the dropping of small regions; this is an ordinary end
  // for a tile.
  if (contours->nconts == 0) return false;
  polys.reset(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return false;
  detail.reset(rcAllocPolyMeshDetail());
  return detail &&
         rcBuildPolyMeshDetail(&ctx, *polys, *field, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail);
}

// Recast's area n + 1 is the game's area n; anything else is walkable ground.
void SetAreasAndFlags(rcPolyMesh& polys, int default_area) {
  for (int i = 0; i < polys.npolys; ++i) {
    const int recast_area = polys.areas[i];
    // Recast area 3 becomes area 2 with flag 1 << 2 = 4. Recast's general walkable area, 63, is
    // outside 1..16 and takes the default.
    const int area = recast_area >= 1 && recast_area <= kNavAreaCount ? recast_area - 1 : std::max(default_area, 0);
    polys.areas[i] = static_cast<unsigned char>(area);
    // Flags are 16 bits, one per area, for matching against an area mask; an area of 16 or more
    // gets no bit.
    polys.flags[i] = static_cast<unsigned short>(area < kNavAreaCount ? 1u << area : 0u);
  }
}

bool AddToMesh(const NavBakeInput& in, int tx, int tz, const rcPolyMesh& polys, rcPolyMeshDetail& detail,
               dtNavMesh& mesh) {
  const NavBakeSettings& s = in.settings;
  const float ch = s.cell_height;
  dtNavMeshCreateParams p{};
  p.verts = polys.verts;
  p.vertCount = polys.nverts;
  p.polys = polys.polys;
  p.polyAreas = polys.areas;
  p.polyFlags = polys.flags;
  p.polyCount = polys.npolys;
  p.nvp = polys.nvp;
  p.detailMeshes = detail.meshes;
  p.detailVerts = detail.verts;
  p.detailVertsCount = detail.nverts;
  p.detailTris = detail.tris;
  p.detailTriCount = detail.ntris;
  // These three are in world units, unlike the cell counts in rcConfig.
  p.walkableHeight = s.agent_height;
  p.walkableRadius = s.agent_radius;
  p.walkableClimb = s.agent_climb;
  p.tileX = tx;
  p.tileY = tz;
  p.tileLayer = 0;
  rcVcopy(p.bmin, polys.bmin);
  rcVcopy(p.bmax, polys.bmax);
  // The surface is lowered by half a cell, 0.05 at a cell height of 0.1. Polygon vertices are
  // stored relative to bmin and follow it, but detail vertices are absolute and need the same
  // shift below.
  p.bmin[1] -= 0.5f * ch;
  p.bmax[1] -= 0.5f * ch;
  for (int i = 0; i < detail.nverts; ++i) detail.verts[3 * i + 1] -= 0.5f * ch;
  p.cs = s.cell_size;
  p.ch = ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return false;
  // With DT_TILE_FREE_DATA the mesh owns the data once addTile succeeds; on failure it is still
  // ours to free.
  if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    return false;
  }
  return true;
}

}  // namespace

NavTileBaker::NavTileBaker() : context_(std::make_unique<BakeContext>()) {}

NavTileBaker::~NavTileBaker() = default;

int NavTileBaker::Bake(const NavBakeInput& in, int tx, int tz, dtNavMesh& mesh) {
  const rcConfig cfg = ConfigureTile(in, tx, tz);
  tris_.clear();
  areas_.clear();
  for (size_t t = 0; t < in.areas.size(); ++t)
    if (Overlaps(in.tri_box[4 * t], in.tri_box[4 * t + 1], in.tri_box[4 * t + 2], in.tri_box[4 * t + 3], cfg.bmin,
                 cfg.bmax)) {
      // The indices still point into the whole of in.verts, so no vertices are copied per tile.
      tris_.insert(tris_.end(), {in.tris[3 * t], in.tris[3 * t + 1], in.tris[3 * t + 2]});
      areas_.push_back(in.areas[t]);
    }
  // Unwalkable triangles are kept because they block the ground, but alone they yield no polygons.
  // An empty list ends here too.
  if (std::none_of(areas_.begin(), areas_.end(), [](unsigned char a) { return a != RC_NULL_AREA; })) return 0;

  RecastPtr<rcPolyMesh> polys;
  RecastPtr<rcPolyMeshDetail> detail;
  if (!BuildPolygons(*context_, in, cfg, tris_, areas_, polys, detail)) return 0;
  if (polys->npolys == 0) return 0;
  // Vertex indices are 16 bits with 0xffff meaning none, and poly_bits limits the polygons: 10
  // bits would allow 1024.
  if (polys->nverts >= 0xffff || polys->npolys > (1 << in.grid.poly_bits)) {
    Log::Warning("Navigation bake: a tile has too many polygons and is left out; lower tile_size");
    return 0;
  }
  // This must precede AddToMesh, which packs the areas and flags into the tile's data.
  SetAreasAndFlags(*polys, in.settings.default_area);
  if (!AddToMesh(in, tx, tz, *polys, *detail, mesh)) return 0;
  return polys->npolys;
}

}  // namespace engine
