#include "engine/navigation/DetourNavigator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 256;
constexpr int kVertsPerPoly = 6;

// Recast keeps 0 for "nothing here", so area n travels as n + 1.
unsigned char RecastArea(int area) {
  if (area < 0 || area >= kNavAreaCount || area == kNotWalkableArea) return RC_NULL_AREA;
  return static_cast<unsigned char>(area + 1);
}

class BakeContext : public rcContext {
 public:
  BakeContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) Log::Warning("Navigation bake: " + std::string(msg, size_t(std::max(len, 0))));
  }
};

struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// The convex hull of the points' footprints (x and z), counter-clockwise, as Recast's vertex triples.
std::vector<float> Footprint(const std::vector<glm::vec3>& points) {
  std::vector<glm::vec2> p;
  for (const glm::vec3& v : points) p.push_back({v.x, v.z});
  std::sort(p.begin(), p.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  std::vector<float> out;
  if (p.size() < 3) return out;
  auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  for (const glm::vec2& h : hull) out.insert(out.end(), {h.x, 0.0f, h.y});
  return out;
}

struct PreparedVolume {
  std::vector<float> footprint;
  float min_x, max_x, min_z, max_z;
  float min_y, max_y;
  unsigned char area;
};

PreparedVolume Prepare(const NavVolume& v, float below, float above) {
  PreparedVolume out;
  out.footprint = Footprint(v.points);
  out.min_x = out.min_z = std::numeric_limits<float>::max();
  out.max_x = out.max_z = std::numeric_limits<float>::lowest();
  for (size_t i = 0; i < out.footprint.size(); i += 3) {
    out.min_x = std::min(out.min_x, out.footprint[i]);
    out.max_x = std::max(out.max_x, out.footprint[i]);
    out.min_z = std::min(out.min_z, out.footprint[i + 2]);
    out.max_z = std::max(out.max_z, out.footprint[i + 2]);
  }
  out.min_y = std::min(v.min_y, v.max_y) - below;
  out.max_y = std::max(v.min_y, v.max_y) + above;
  out.area = RecastArea(v.area);
  return out;
}

bool Overlaps(float min_x, float max_x, float min_z, float max_z, const float* bmin, const float* bmax) {
  return min_x <= bmax[0] && max_x >= bmin[0] && min_z <= bmax[2] && max_z >= bmin[2];
}

// The polygon nearest to a point by real distance (Detour's own nearest search prefers the polygon
// under the point, which can be farther away).
struct NearestPolygon : dtPolyQuery {
  const dtNavMeshQuery& query;
  float center[3];
  float best_distance2 = std::numeric_limits<float>::max();
  dtPolyRef best = 0;
  float best_point[3] = {0, 0, 0};

  NearestPolygon(const dtNavMeshQuery& q, const glm::vec3& p) : query(q), center{p.x, p.y, p.z} {}

  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query.closestPointOnPoly(refs[i], center, closest, nullptr))) continue;
      const float d2 = dtVdistSqr(closest, center);
      if (d2 < best_distance2) {
        best_distance2 = d2;
        best = refs[i];
        dtVcopy(best_point, closest);
      }
    }
  }
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

DetourNavigator::~DetourNavigator() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::unique_ptr<DetourNavigator> DetourNavigator::Build(const NavMeshInput& in, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<DetourNavigator> {
    if (error) *error = why;
    return nullptr;
  };
  NavBakeSettings s = in.settings;
  auto positive = [](float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; };
  s.cell_size = std::max(positive(s.cell_size, 0.25f), 0.01f);
  s.cell_height = std::max(positive(s.cell_height, 0.1f), 0.01f);
  s.agent_height = positive(s.agent_height, 2.0f);
  s.agent_radius = std::isfinite(s.agent_radius) ? std::max(s.agent_radius, 0.0f) : 0.5f;
  s.agent_climb = std::isfinite(s.agent_climb) ? std::max(s.agent_climb, 0.0f) : 0.4f;
  s.agent_slope = std::isfinite(s.agent_slope) ? std::clamp(s.agent_slope, 0.0f, 89.9f) : 45.0f;
  s.tile_size = std::clamp(s.tile_size, 16, 1024);
  const float cs = s.cell_size, ch = s.cell_height;

  // Clean triangles, their Recast areas and the box around them.
  const int vertex_count = static_cast<int>(in.vertices.size());
  std::vector<float> verts;
  verts.reserve(in.vertices.size() * 3);
  for (const glm::vec3& v : in.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<float> tri_box;  // min x, max x, min z, max z per kept triangle
  const float walkable_cos = std::cos(glm::radians(s.agent_slope));
  const unsigned char ground_area = RecastArea(s.default_area);
  glm::vec3 bmin(std::numeric_limits<float>::max()), bmax(std::numeric_limits<float>::lowest());
  bool any_ground = false;
  for (size_t t = 0; t + 2 < in.triangles.size(); t += 3) {
    const int a = in.triangles[t], b = in.triangles[t + 1], c = in.triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= vertex_count || b >= vertex_count || c >= vertex_count) continue;
    const glm::vec3 &pa = in.vertices[size_t(a)], &pb = in.vertices[size_t(b)], &pc = in.vertices[size_t(c)];
    if (!Finite(pa) || !Finite(pb) || !Finite(pc)) continue;
    unsigned char area = RC_NULL_AREA;
    if (t / 3 < in.ground.size() && in.ground[t / 3]) {
      // Front faces run counter-clockwise in a left-handed frame: this cross product points out.
      const glm::vec3 n = glm::cross(pc - pa, pb - pa);
      const float len = glm::length(n);
      if (len > 0 && n.y / len >= walkable_cos) area = ground_area;
    }
    any_ground |= area != RC_NULL_AREA;
    tris.insert(tris.end(), {a, b, c});
    areas.push_back(area);
    tri_box.insert(tri_box.end(), {std::min({pa.x, pb.x, pc.x}), std::max({pa.x, pb.x, pc.x}),
                                   std::min({pa.z, pb.z, pc.z}), std::max({pa.z, pb.z, pc.z})});
    bmin = glm::min(bmin, glm::min(pa, glm::min(pb, pc)));
    bmax = glm::max(bmax, glm::max(pa, glm::max(pb, pc)));
  }
  if (!any_ground) return fail("no walkable ground");
  // Recast puts a surface on top of the cell it falls in. Cells are laid half a cell off whole
  // multiples of their height and the mesh is lowered by half a cell, so flat ground at such a
  // height (0 above all) comes out exactly where it is and any other within half a cell.
  bmin.y = std::floor((bmin.y - s.agent_height) / ch) * ch - 0.5f * ch;
  bmax.y += s.agent_height;

  int grid_w = 0, grid_h = 0;
  rcCalcGridSize(&bmin.x, &bmax.x, cs, &grid_w, &grid_h);
  const int ts = s.tile_size;
  const int tiles_x = std::max((grid_w + ts - 1) / ts, 1), tiles_z = std::max((grid_h + ts - 1) / ts, 1);
  const int tile_bits = int(dtIlog2(dtNextPow2(unsigned(tiles_x * tiles_z))));
  if (tile_bits > 14) return fail("the ground spans too many tiles; raise tile_size or cell_size");
  const int poly_bits = std::min(22 - tile_bits, 16);

  auto nav = std::unique_ptr<DetourNavigator>(new DetourNavigator());
  nav->settings_ = s;
  nav->mesh_ = dtAllocNavMesh();
  dtNavMeshParams params{};
  params.orig[0] = bmin.x;
  params.orig[1] = bmin.y;
  params.orig[2] = bmin.z;
  params.tileWidth = params.tileHeight = float(ts) * cs;
  params.maxTiles = tiles_x * tiles_z;
  params.maxPolys = 1 << poly_bits;
  if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(&params))) return fail("the navigation mesh could not be set up");

  const int walkable_height = int(std::ceil(s.agent_height / ch));
  const int walkable_climb = int(std::floor(s.agent_climb / ch));
  const int walkable_radius = int(std::ceil(s.agent_radius / cs));
  const int border = walkable_radius + 3;
  std::vector<PreparedVolume> obstacles, marks;
  for (const NavVolume& v : in.obstacles) obstacles.push_back(Prepare(v, s.agent_climb + ch, ch));
  for (const NavVolume& v : in.area_volumes) {
    PreparedVolume p = Prepare(v, 0, 0);
    // A not-walkable volume cuts like an obstacle, so agents keep their distance from it too.
    (p.area == RC_NULL_AREA ? obstacles : marks).push_back(std::move(p));
  }

  BakeContext ctx;
  std::vector<int> tile_tris;
  std::vector<unsigned char> tile_areas;
  for (int tz = 0; tz < tiles_z; ++tz)
    for (int tx = 0; tx < tiles_x; ++tx) {
      rcConfig cfg{};
      cfg.cs = cs;
      cfg.ch = ch;
      cfg.walkableSlopeAngle = s.agent_slope;
      cfg.walkableHeight = walkable_height;
      cfg.walkableClimb = walkable_climb;
      cfg.walkableRadius = walkable_radius;
      cfg.maxEdgeLen = int(12.0f / cs);
      cfg.maxSimplificationError = 1.3f;
      cfg.minRegionArea = int(std::max(s.min_region_area, 0.0f) / (cs * cs));
      cfg.mergeRegionArea = 400;
      cfg.maxVertsPerPoly = kVertsPerPoly;
      cfg.tileSize = ts;
      cfg.borderSize = border;
      cfg.width = cfg.height = ts + 2 * border;
      cfg.detailSampleDist = cs * 6;
      cfg.detailSampleMaxError = ch;
      cfg.bmin[0] = bmin.x + float(tx * ts) * cs - float(border) * cs;
      cfg.bmin[1] = bmin.y;
      cfg.bmin[2] = bmin.z + float(tz * ts) * cs - float(border) * cs;
      cfg.bmax[0] = bmin.x + float((tx + 1) * ts) * cs + float(border) * cs;
      cfg.bmax[1] = bmax.y;
      cfg.bmax[2] = bmin.z + float((tz + 1) * ts) * cs + float(border) * cs;

      tile_tris.clear();
      tile_areas.clear();
      for (size_t t = 0; t < areas.size(); ++t)
        if (Overlaps(tri_box[4 * t], tri_box[4 * t + 1], tri_box[4 * t + 2], tri_box[4 * t + 3], cfg.bmin, cfg.bmax)) {
          tile_tris.insert(tile_tris.end(), {tris[3 * t], tris[3 * t + 1], tris[3 * t + 2]});
          tile_areas.push_back(areas[t]);
        }
      if (std::none_of(tile_areas.begin(), tile_areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; }))
        continue;

      RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
      if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch)) continue;
      if (!rcRasterizeTriangles(&ctx, verts.data(), vertex_count, tile_tris.data(), tile_areas.data(),
                                int(tile_areas.size()), *solid, walkable_climb))
        continue;
      rcFilterLowHangingWalkableObstacles(&ctx, walkable_climb, *solid);
      rcFilterLedgeSpans(&ctx, walkable_height, walkable_climb, *solid);
      rcFilterWalkableLowHeightSpans(&ctx, walkable_height, *solid);
      RecastPtr<rcCompactHeightfield> field(rcAllocCompactHeightfield());
      if (!field || !rcBuildCompactHeightfield(&ctx, walkable_height, walkable_climb, *solid, *field)) continue;
      solid.reset();
      // Recast sees surfaces, not solids: the floor inside a closed box and its roof would stay
      // walkable, so obstacle volumes are cut out from below their base up to their top.
      for (const PreparedVolume& o : obstacles)
        if (o.footprint.size() >= 9 && Overlaps(o.min_x, o.max_x, o.min_z, o.max_z, cfg.bmin, cfg.bmax))
          rcMarkConvexPolyArea(&ctx, o.footprint.data(), int(o.footprint.size() / 3), o.min_y, o.max_y, RC_NULL_AREA,
                               *field);
      if (walkable_radius > 0 && !rcErodeWalkableArea(&ctx, walkable_radius, *field)) continue;
      for (const PreparedVolume& m : marks)
        if (m.footprint.size() >= 9 && Overlaps(m.min_x, m.max_x, m.min_z, m.max_z, cfg.bmin, cfg.bmax))
          rcMarkConvexPolyArea(&ctx, m.footprint.data(), int(m.footprint.size() / 3), m.min_y, m.max_y, m.area, *field);
      if (!rcBuildDistanceField(&ctx, *field)) continue;
      if (!rcBuildRegions(&ctx, *field, border, cfg.minRegionArea, cfg.mergeRegionArea)) continue;
      RecastPtr<rcContourSet> contours(rcAllocContourSet());
      if (!contours || !rcBuildContours(&ctx, *field, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) continue;
      if (contours->nconts == 0) continue;
      RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
      if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) continue;
      RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
      if (!detail ||
          !rcBuildPolyMeshDetail(&ctx, *polys, *field, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        continue;
      if (polys->npolys == 0) continue;
      if (polys->nverts >= 0xffff || polys->npolys > params.maxPolys) {
        Log::Warning("Navigation bake: a tile has too many polygons and is left out; lower tile_size");
        continue;
      }
      for (int i = 0; i < polys->npolys; ++i) {
        const int recast_area = polys->areas[i];
        const int area = recast_area >= 1 && recast_area <= kNavAreaCount ? recast_area - 1 : std::max(s.default_area, 0);
        polys->areas[i] = static_cast<unsigned char>(area);
        polys->flags[i] = static_cast<unsigned short>(area < kNavAreaCount ? 1u << area : 0u);
      }
      dtNavMeshCreateParams p{};
      p.verts = polys->verts;
      p.vertCount = polys->nverts;
      p.polys = polys->polys;
      p.polyAreas = polys->areas;
      p.polyFlags = polys->flags;
      p.polyCount = polys->npolys;
      p.nvp = polys->nvp;
      p.detailMeshes = detail->meshes;
      p.detailVerts = detail->verts;
      p.detailVertsCount = detail->nverts;
      p.detailTris = detail->tris;
      p.detailTriCount = detail->ntris;
      p.walkableHeight = s.agent_height;
      p.walkableRadius = s.agent_radius;
      p.walkableClimb = s.agent_climb;
      p.tileX = tx;
      p.tileY = tz;
      p.tileLayer = 0;
      rcVcopy(p.bmin, polys->bmin);
      rcVcopy(p.bmax, polys->bmax);
      p.bmin[1] -= 0.5f * ch;
      p.bmax[1] -= 0.5f * ch;
      for (int i = 0; i < detail->nverts; ++i) detail->verts[3 * i + 1] -= 0.5f * ch;
      p.cs = cs;
      p.ch = ch;
      p.buildBvTree = true;
      unsigned char* data = nullptr;
      int size = 0;
      if (!dtCreateNavMeshData(&p, &data, &size)) continue;
      if (dtStatusFailed(nav->mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        continue;
      }
      nav->tiles_ += 1;
      nav->polygons_ += polys->npolys;
    }
  if (nav->tiles_ == 0) return fail("nothing walkable is left once obstacles are cut out");
  nav->query_ = dtAllocNavMeshQuery();
  if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, std::clamp(s.max_search_nodes, 64, 65535))))
    return fail("the navigation query could not be set up");
  return nav;
}

void DetourNavigator::MakeFilter(NavAreaMask areas, void* out) const {
  auto& filter = *static_cast<dtQueryFilter*>(out);
  filter.setIncludeFlags(static_cast<unsigned short>(areas & 0xFFFFu));
  filter.setExcludeFlags(0);
  for (int i = 0; i < kNavAreaCount; ++i) {
    const float cost = size_t(i) < settings_.area_costs.size() ? settings_.area_costs[size_t(i)] : 1.0f;
    filter.setAreaCost(i, std::isfinite(cost) && cost > 0 ? cost : 1.0f);
  }
}

bool DetourNavigator::SamplePosition(const glm::vec3& position, float max_distance, NavAreaMask areas, NavHit& hit) {
  if (!Finite(position) || !(max_distance >= 0)) return false;
  dtQueryFilter filter;
  MakeFilter(areas, &filter);
  const float reach = std::min(max_distance, 1e5f);
  const float half[3] = {std::max(reach, 1e-3f), std::max(reach, 1e-3f), std::max(reach, 1e-3f)};
  NearestPolygon nearest(*query_, position);
  const float center[3] = {position.x, position.y, position.z};
  query_->queryPolygons(center, half, &filter, &nearest);
  if (!nearest.best || std::sqrt(nearest.best_distance2) > max_distance + 1e-4f) return false;
  unsigned char area = 0;
  mesh_->getPolyArea(nearest.best, &area);
  hit.position = glm::vec3(nearest.best_point[0], nearest.best_point[1], nearest.best_point[2]);
  hit.distance = std::sqrt(nearest.best_distance2);
  hit.area = area;
  return true;
}

NavPathStatus DetourNavigator::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas,
                                             NavPath& path) {
  path.corners.clear();
  path.status = NavPathStatus::Failed;
  if (!Finite(from) || !Finite(to)) return path.status;
  dtQueryFilter filter;
  MakeFilter(areas, &filter);
  // The ends are expected on the mesh; this much slack covers heights between the bake's samples.
  const float slack = settings_.agent_radius + settings_.cell_size * 2;
  const float half[3] = {slack, std::max(settings_.agent_height, 1.0f), slack};
  const float start_in[3] = {from.x, from.y, from.z}, end_in[3] = {to.x, to.y, to.z};
  dtPolyRef start = 0, end = 0;
  float start_pos[3], end_pos[3];
  if (dtStatusFailed(query_->findNearestPoly(start_in, half, &filter, &start, start_pos)) || !start)
    return path.status;
  if (dtStatusFailed(query_->findNearestPoly(end_in, half, &filter, &end, end_pos)) || !end) return path.status;
  dtPolyRef polygons[kMaxPathPolygons];
  int count = 0;
  const dtStatus found = query_->findPath(start, end, start_pos, end_pos, &filter, polygons, &count, kMaxPathPolygons);
  if (dtStatusFailed(found) || count == 0) return path.status;
  bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || polygons[count - 1] != end;
  float goal[3];
  if (partial) {
    // As near the target as the last polygon reached allows.
    if (dtStatusFailed(query_->closestPointOnPoly(polygons[count - 1], end_pos, goal, nullptr))) dtVcopy(goal, end_pos);
  } else {
    dtVcopy(goal, end_pos);
  }
  float corners[kMaxCorners * 3];
  int corner_count = 0;
  const dtStatus straight =
      query_->findStraightPath(start_pos, goal, polygons, count, corners, nullptr, nullptr, &corner_count, kMaxCorners);
  if (dtStatusFailed(straight) || corner_count == 0) return path.status;
  partial |= dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
  for (int i = 0; i < corner_count; ++i)
    path.corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path.status;
}

}  // namespace engine
