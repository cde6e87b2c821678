#include "engine/navigation/NavBakeInput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <Recast.h>

#include "engine/navigation/NavHit.h"

namespace engine {
namespace {

constexpr int kMaxRadiusCells = 127;  // Recast erodes with 8-bit distances

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Recast keeps 0 for "nothing here", so area n travels as n + 1.
unsigned char RecastArea(int area) {
  if (area < 0 || area >= kNavAreaCount || area == kNotWalkableArea) return RC_NULL_AREA;
  return static_cast<unsigned char>(area + 1);
}

// Absurd settings fall back to the defaults or are held to what the bake can count in cells.
NavBakeSettings MakeSafe(NavBakeSettings s) {
  auto positive = [](float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; };
  s.cell_size = std::max(positive(s.cell_size, 0.25f), 0.01f);
  s.cell_height = std::max(positive(s.cell_height, 0.1f), 0.01f);
  s.agent_height = positive(s.agent_height, 2.0f);
  s.agent_radius = std::isfinite(s.agent_radius) ? std::max(s.agent_radius, 0.0f) : 0.5f;
  s.agent_climb = std::isfinite(s.agent_climb) ? std::max(s.agent_climb, 0.0f) : 0.4f;
  s.agent_slope = std::isfinite(s.agent_slope) ? std::clamp(s.agent_slope, 0.0f, 89.9f) : 45.0f;
  s.tile_size = std::clamp(s.tile_size, 16, 1024);
  // Settings turn into whole cell counts; absurd ones must not overflow them.
  s.agent_radius = std::min(s.agent_radius, float(kMaxRadiusCells) * s.cell_size);
  return s;
}

void CountCells(NavBakeInput& out) {
  const NavBakeSettings& s = out.settings;
  const float cs = s.cell_size, ch = s.cell_height;
  auto cells = [](double v, int most) { return int(std::clamp(v, 0.0, double(most))); };
  out.walkable_height = cells(std::ceil(s.agent_height / ch), kMaxHeightCells);
  out.walkable_climb = cells(std::floor(s.agent_climb / ch), kMaxHeightCells);
  out.walkable_radius = cells(std::ceil(s.agent_radius / cs), kMaxRadiusCells);
  out.border = out.walkable_radius + 3;
  const float min_region = std::isfinite(s.min_region_area) ? std::max(s.min_region_area, 0.0f) : 0.0f;
  out.min_region_cells = cells(min_region / (cs * cs), std::numeric_limits<int>::max());
}

// The triangles of the input that are whole and finite, their Recast areas and the box around them.
struct CleanTriangles {
  std::vector<int> first;  // first index of each in the input's triangles
  std::vector<unsigned char> areas;
  glm::vec3 bmin{std::numeric_limits<float>::max()};
  glm::vec3 bmax{std::numeric_limits<float>::lowest()};
  bool any_ground = false;
};

CleanTriangles Clean(const NavMeshInput& in, const NavBakeSettings& s) {
  CleanTriangles out;
  const int vertex_count = static_cast<int>(in.vertices.size());
  const float walkable_cos = std::cos(glm::radians(s.agent_slope));
  const unsigned char ground_area = RecastArea(s.default_area);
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
    out.any_ground |= area != RC_NULL_AREA;
    out.first.push_back(int(t));
    out.areas.push_back(area);
    out.bmin = glm::min(out.bmin, glm::min(pa, glm::min(pb, pc)));
    out.bmax = glm::max(out.bmax, glm::max(pa, glm::max(pb, pc)));
  }
  return out;
}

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

// The part of a convex polygon inside the box (Sutherland-Hodgman, one face at a time). Recast
// clips triangles to its cells in floats, which goes wrong for triangles far larger than a tile,
// so they reach it already cut to the bake. A polygon inside the box comes back unchanged.
std::vector<glm::dvec3> ClipToBox(std::vector<glm::dvec3> poly, const NavBakeBox& box, bool vertical = true) {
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

// The clean triangles as Recast takes them, cut to the reach of the tiles. True when walkable
// ground is among what is left.
bool CutToReach(const NavMeshInput& in, const CleanTriangles& clean, const NavBakeBox& reach, NavBakeInput& out) {
  std::vector<float>& verts = out.verts;
  verts.reserve(in.vertices.size() * 3);
  for (const glm::vec3& v : in.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  auto keep = [&](int a, int b, int c, unsigned char area) {
    const float* pa = &verts[3 * size_t(a)];
    const float* pb = &verts[3 * size_t(b)];
    const float* pc = &verts[3 * size_t(c)];
    out.tris.insert(out.tris.end(), {a, b, c});
    out.areas.push_back(area);
    out.tri_box.insert(out.tri_box.end(), {std::min({pa[0], pb[0], pc[0]}), std::max({pa[0], pb[0], pc[0]}),
                                           std::min({pa[2], pb[2], pc[2]}), std::max({pa[2], pb[2], pc[2]})});
  };
  bool any_ground = false;
  for (size_t k = 0; k < clean.first.size(); ++k) {
    const int* corner = &in.triangles[size_t(clean.first[k])];
    auto corner_at = [&](int i) { return glm::dvec3(in.vertices[size_t(corner[i])]); };
    if (reach.Contains(corner_at(0)) && reach.Contains(corner_at(1)) && reach.Contains(corner_at(2))) {
      keep(corner[0], corner[1], corner[2], clean.areas[k]);
    } else {
      const std::vector<glm::dvec3> poly = ClipToBox({corner_at(0), corner_at(1), corner_at(2)}, reach);
      if (poly.size() < 3) continue;
      const int first = int(verts.size() / 3);
      for (const glm::dvec3& p : poly) verts.insert(verts.end(), {float(p.x), float(p.y), float(p.z)});
      for (int i = 1; i + 1 < int(poly.size()); ++i) keep(first, first + i, first + i + 1, clean.areas[k]);
    }
    any_ground |= clean.areas[k] != RC_NULL_AREA;
  }
  return any_ground;
}

NavBakeVolume Prepare(const NavVolume& v, float below, float above, const NavBakeBox& box) {
  NavBakeVolume out;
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

}  // namespace

bool NavBakeInput::Gather(const NavMeshInput& in, NavBakeInput& out, std::string& error) {
  out = NavBakeInput();
  out.settings = MakeSafe(in.settings);
  CountCells(out);
  const NavBakeSettings& s = out.settings;

  const CleanTriangles clean = Clean(in, s);
  if (!clean.any_ground) {
    error = "no walkable ground";
    return false;
  }
  if (!NavBakeGrid::Fit(clean.bmin, clean.bmax, s, out.grid, error)) return false;
  // What reaches Recast lies within the tiles and their borders; scenery that reaches past them is
  // cut to them (the rest of it is not baked).
  const float cs = s.cell_size, ch = s.cell_height;
  const int ts = s.tile_size, border = out.border;
  const glm::vec3 &bmin = out.grid.bmin, &bmax = out.grid.bmax;
  const NavBakeBox reach{glm::dvec3(bmin.x - double(border + 1) * cs, bmin.y - ch, bmin.z - double(border + 1) * cs),
                         glm::dvec3(bmin.x + double(out.grid.tiles_x * ts + border + 1) * cs, bmax.y + ch,
                                    bmin.z + double(out.grid.tiles_z * ts + border + 1) * cs)};
  if (!CutToReach(in, clean, reach, out)) {
    error = "no walkable ground in the part that is baked";
    return false;
  }

  for (const NavVolume& v : in.obstacles) out.obstacles.push_back(Prepare(v, s.agent_climb + ch, ch, reach));
  for (const NavVolume& v : in.area_volumes) {
    NavBakeVolume p = Prepare(v, 0, 0, reach);
    // A not-walkable volume cuts like an obstacle, so agents keep their distance from it too.
    (p.area == RC_NULL_AREA ? out.obstacles : out.marks).push_back(std::move(p));
  }
  return true;
}

}  // namespace engine
