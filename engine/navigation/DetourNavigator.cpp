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

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 256;
constexpr int kVertsPerPoly = 6;
// What one bake covers at most, besides the settings' cell budget. Recast rasterizes in floats,
// which lose the cell size far from the origin, keeps heights in 13 bits, and shares 22 bits of a
// polygon id between tile and polygon; past these, one oversized collider would abort or corrupt
// the bake, so the box around the scenery is cut down to the part nearest the origin.
constexpr double kMaxBakeCoordinate = 1e5;
constexpr int kMaxBakeTiles = 1 << 14;
constexpr int kMaxHeightCells = 8000;
constexpr int kMaxRadiusCells = 127;  // Recast erodes with 8-bit distances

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

// The axis-aligned box one bake covers, in double so that distant scenery can be measured.
struct BakeBox {
  glm::dvec3 min, max;
  bool Contains(const glm::dvec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

// Of [lo, hi], the stretch at most `size` long that lies nearest to 0.
void Narrow(double& lo, double& hi, double size) {
  if (hi - lo <= size) return;
  const double center = std::clamp(0.0, lo + 0.5 * size, hi - 0.5 * size);
  lo = center - 0.5 * size;
  hi = center + 0.5 * size;
}

// The part of a convex polygon inside the box (Sutherland-Hodgman, one face at a time). Recast
// clips triangles to its cells in floats, which goes wrong for triangles far larger than a tile,
// so they reach it already cut to the bake. A polygon inside the box comes back unchanged.
std::vector<glm::dvec3> ClipToBox(std::vector<glm::dvec3> poly, const BakeBox& box, bool vertical = true) {
  std::vector<glm::dvec3> out;
  for (int face = 0; face < 6 && !poly.empty(); ++face) {
    const int axis = face / 2;
    if (axis == 1 && !vertical) continue;
    const bool upper = face % 2 == 1;
    const double bound = upper ? box.max[axis] : box.min[axis];
    auto inside = [&](const glm::dvec3& p) { return upper ? p[axis] <= bound : p[axis] >= bound; };
    out.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const glm::dvec3& prev = poly[(i + poly.size() - 1) % poly.size()];
      const glm::dvec3& cur = poly[i];
      if (inside(cur) != inside(prev)) {
        const double t = (bound - prev[axis]) / (cur[axis] - prev[axis]);
        glm::dvec3 cut = prev + (cur - prev) * t;
        cut[axis] = bound;
        out.push_back(cut);
      }
      if (inside(cur)) out.push_back(cur);
    }
    poly.swap(out);
  }
  return poly;
}

struct PreparedVolume {
  std::vector<float> footprint;
  float min_x, max_x, min_z, max_z;
  float min_y, max_y;
  unsigned char area;
};

PreparedVolume Prepare(const NavVolume& v, float below, float above, const BakeBox& box) {
  PreparedVolume out;
  out.footprint = Footprint(v.points);
  bool beyond = false;
  for (size_t i = 0; i < out.footprint.size(); i += 3)
    beyond |= !box.Contains({out.footprint[i], box.min.y, out.footprint[i + 2]});
  if (beyond) {
    std::vector<glm::dvec3> poly;
    for (size_t i = 0; i < out.footprint.size(); i += 3) poly.push_back({out.footprint[i], 0.0, out.footprint[i + 2]});
    out.footprint.clear();
    for (const glm::dvec3& p : ClipToBox(std::move(poly), box, false))
      out.footprint.insert(out.footprint.end(), {float(p.x), 0.0f, float(p.z)});
  }
  out.min_x = out.min_z = std::numeric_limits<float>::max();
  out.max_x = out.max_z = std::numeric_limits<float>::lowest();
  for (size_t i = 0; i < out.footprint.size(); i += 3) {
    out.min_x = std::min(out.min_x, out.footprint[i]);
    out.max_x = std::max(out.max_x, out.footprint[i]);
    out.min_z = std::min(out.min_z, out.footprint[i + 2]);
    out.max_z = std::max(out.max_z, out.footprint[i + 2]);
  }
  // Kept within the bake's heights: Recast turns them into whole cell counts.
  out.min_y = float(std::clamp(double(std::min(v.min_y, v.max_y)) - below, box.min.y, box.max.y));
  out.max_y = float(std::clamp(double(std::max(v.min_y, v.max_y)) + above, box.min.y, box.max.y));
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
  // Settings turn into whole cell counts; absurd ones must not overflow them.
  s.agent_radius = std::min(s.agent_radius, float(kMaxRadiusCells) * cs);
  auto cells = [](double v, int most) { return int(std::clamp(v, 0.0, double(most))); };
  const int walkable_height = cells(std::ceil(s.agent_height / ch), kMaxHeightCells);
  const int walkable_climb = cells(std::floor(s.agent_climb / ch), kMaxHeightCells);
  const int walkable_radius = cells(std::ceil(s.agent_radius / cs), kMaxRadiusCells);
  const int border = walkable_radius + 3;
  const float min_region = std::isfinite(s.min_region_area) ? std::max(s.min_region_area, 0.0f) : 0.0f;
  const int min_region_cells = cells(min_region / (cs * cs), std::numeric_limits<int>::max());

  // Clean triangles, their Recast areas and the box around them.
  const int vertex_count = static_cast<int>(in.vertices.size());
  std::vector<int> valid;  // first index of each clean triangle in in.triangles
  std::vector<unsigned char> valid_areas;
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
    valid.push_back(int(t));
    valid_areas.push_back(area);
    bmin = glm::min(bmin, glm::min(pa, glm::min(pb, pc)));
    bmax = glm::max(bmax, glm::max(pa, glm::max(pb, pc)));
  }
  if (!any_ground) return fail("no walkable ground");

  // The bake's box: the scenery with an agent's headroom, cut down to what one bake covers.
  const BakeBox scenery{glm::dvec3(bmin) - glm::dvec3(0, s.agent_height, 0),
                        glm::dvec3(bmax) + glm::dvec3(0, s.agent_height, 0)};
  BakeBox box = scenery;
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = std::max(box.min[axis], -kMaxBakeCoordinate);
    box.max[axis] = std::min(box.max[axis], kMaxBakeCoordinate);
    if (box.min[axis] > box.max[axis])
      return fail(format("the static scenery lies farther than {0} units from the origin", kMaxBakeCoordinate));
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
  if (tile_bits > 14) return fail("the ground spans too many tiles; raise tile_size or cell_size");
  const int poly_bits = std::min(22 - tile_bits, 16);

  // What reaches Recast lies within the tiles and their borders; a triangle that reaches past them
  // is cut to them (the rest of the scenery is not baked).
  const BakeBox clip{glm::dvec3(bmin.x - double(border + 1) * cs, bmin.y - ch, bmin.z - double(border + 1) * cs),
                     glm::dvec3(bmin.x + double(tiles_x * ts + border + 1) * cs, bmax.y + ch,
                                bmin.z + double(tiles_z * ts + border + 1) * cs)};
  std::vector<float> verts;
  verts.reserve(in.vertices.size() * 3);
  for (const glm::vec3& v : in.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<float> tri_box;  // min x, max x, min z, max z per kept triangle
  auto keep = [&](int a, int b, int c, unsigned char area) {
    const float* pa = &verts[3 * size_t(a)];
    const float* pb = &verts[3 * size_t(b)];
    const float* pc = &verts[3 * size_t(c)];
    tris.insert(tris.end(), {a, b, c});
    areas.push_back(area);
    tri_box.insert(tri_box.end(), {std::min({pa[0], pb[0], pc[0]}), std::max({pa[0], pb[0], pc[0]}),
                                   std::min({pa[2], pb[2], pc[2]}), std::max({pa[2], pb[2], pc[2]})});
  };
  any_ground = false;
  for (size_t k = 0; k < valid.size(); ++k) {
    const int* corner = &in.triangles[size_t(valid[k])];
    auto corner_at = [&](int i) { return glm::dvec3(in.vertices[size_t(corner[i])]); };
    if (clip.Contains(corner_at(0)) && clip.Contains(corner_at(1)) && clip.Contains(corner_at(2))) {
      keep(corner[0], corner[1], corner[2], valid_areas[k]);
    } else {
      const std::vector<glm::dvec3> poly = ClipToBox({corner_at(0), corner_at(1), corner_at(2)}, clip);
      if (poly.size() < 3) continue;
      const int first = int(verts.size() / 3);
      for (const glm::dvec3& p : poly) verts.insert(verts.end(), {float(p.x), float(p.y), float(p.z)});
      for (int i = 1; i + 1 < int(poly.size()); ++i) keep(first, first + i, first + i + 1, valid_areas[k]);
    }
    any_ground |= valid_areas[k] != RC_NULL_AREA;
  }
  if (!any_ground) return fail("no walkable ground in the part that is baked");
  const int baked_vertex_count = int(verts.size() / 3);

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

  std::vector<PreparedVolume> obstacles, marks;
  for (const NavVolume& v : in.obstacles) obstacles.push_back(Prepare(v, s.agent_climb + ch, ch, clip));
  for (const NavVolume& v : in.area_volumes) {
    PreparedVolume p = Prepare(v, 0, 0, clip);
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
      cfg.minRegionArea = min_region_cells;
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
      if (!rcRasterizeTriangles(&ctx, verts.data(), baked_vertex_count, tile_tris.data(), tile_areas.data(),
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
