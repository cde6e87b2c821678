/*
 * Builds triangle meshes, either from formulas for the primitive shapes or from the text of a
 * model file, and shares them by name. The builders append vertices and indices through small
 * helpers that need not care about triangle direction; FixWinding then turns each triangle to
 * agree with its normals, and ComputeBounds runs last over the finished positions. Meshes::Get
 * picks the builder or parser for a name and caches what comes out, failures included.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <map>
#include <cstdio>
#include <tuple>
#include <sstream>

#include <glm/gtc/constants.hpp>

#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

void AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
}

// A flat face: centre c, half axes u (screen right) and v (screen up) as seen from outside.
void AddFace(MeshData& m, glm::vec3 c, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
  // Indices count from the vertices already present, so faces can be appended one after another to
  // the same mesh.
  uint32_t base = uint32_t(m.positions.size());
  AddVertex(m, c - u - v, n, {0, 0});
  AddVertex(m, c + u - v, n, {1, 0});
  AddVertex(m, c + u + v, n, {1, 1});
  AddVertex(m, c - u + v, n, {0, 1});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Counter-clockwise on screen in the left-handed frame means the usual cross product of the
// edges points away from the viewer, i.e. against the outward normal.
void FixWinding(MeshData& m) {
  // Quad's first triangle has edges (1,0,0) and (1,1,0), whose cross product (0,0,1) opposes the
  // normal (0,0,-1), so it stays as it is. A positive dot product swaps two corners; zero, as for
  // a triangle without area, leaves it alone. Normals must be filled in before this runs.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    glm::vec3 cr = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(cr, n) > 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

// A surface of revolution around y from rows of (radius, y, normal) profile points.
struct ProfilePoint {
  float radius, y;
  glm::vec2 normal;  // (outward, up)
  float v;
};
// Each profile point becomes a ring of segments + 1 vertices. The last one repeats the first
// position so that u can reach 1 at the seam instead of jumping back to 0.
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t base = uint32_t(m.positions.size());
  for (size_t r = 0; r < profile.size(); ++r) {
    const ProfilePoint& p = profile[r];
    for (int s = 0; s <= segments; ++s) {
      float a = glm::two_pi<float>() * float(s) / float(segments);
      glm::vec3 dir(std::cos(a), 0, std::sin(a));
      AddVertex(m, dir * p.radius + glm::vec3(0, p.y, 0),
                glm::normalize(dir * p.normal.x + glm::vec3(0, p.normal.y, 0)), {float(s) / segments, p.v});
    }
  }
  const uint32_t row = uint32_t(segments + 1);
  for (uint32_t r = 0; r + 1 < profile.size(); ++r)
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
      // With 24 segments a row is 25 vertices, so the first quad uses a = 0, b = 1 and, one ring
      // up, c = 25, d = 26.
      uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
      // A quad is dropped only when both its rings have shrunk to the axis. Next to a single pole
      // both triangles are kept, one of them having practically no area.
      if (profile[r].radius > 1e-6f || profile[r + 1].radius > 1e-6f) {
        m.indices.insert(m.indices.end(), {a, b, d});
        m.indices.insert(m.indices.end(), {a, d, c});
      }
    }
}

void AddDisc(MeshData& m, float y, float radius, bool up, int segments) {
  uint32_t centre = uint32_t(m.positions.size());
  glm::vec3 n(0, up ? 1 : -1, 0);
  AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = glm::two_pi<float>() * float(s) / float(segments);
    AddVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  // The same order serves both directions: for a disc facing down, FixWinding reverses the
  // triangles because their normals point the other way.
  for (int s = 0; s < segments; ++s) m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

}  // namespace

Bounds Bounds::Transformed(const glm::mat4& mat) const {
  // The centre moves with the matrix; the extents grow by the absolute axes (no corner loop).
  const glm::vec3 c = glm::vec3(mat * glm::vec4(center(), 1));
  const glm::vec3 e = extents();
  // mat[j] is a column, so mat[j][i] is how much of local axis j lands on world axis i. A unit
  // cube turned 45 degrees around y gets x and z extents of 0.5 * 0.707 + 0.5 * 0.707 = 0.707,
  // while y stays 0.5.
  glm::vec3 r(0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i] += std::abs(mat[j][i]) * e[j];
  return {c - r, c + r};
}

void MeshData::ComputeBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  // Starts from a real vertex; starting from zero would pull the origin into the box of a mesh
  // that lies away from it.
  bounds.min = bounds.max = positions[0];
  for (const auto& p : positions) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
}

MeshData Meshes::Box() {
  MeshData m;
  m.name = "box";
  const float h = 0.5f;
  AddFace(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});  // front, towards -z
  AddFace(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
  AddFace(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
  AddFace(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
  AddFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
  AddFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
  FixWinding(m);
  m.ComputeBounds();
  return m;
}

MeshData Meshes::Sphere(int segments, int rings) {
  MeshData m;
  m.name = "sphere";
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    // With 16 rings, row 0 is the bottom pole at y = -0.5, row 8 the equator with radius 0.5, and
    // row 16 the top pole.
    float phi = glm::pi<float>() * float(r) / float(rings) - glm::half_pi<float>();  // -90..90
    profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}, float(r) / rings});
  }
  Revolve(m, profile, segments);
  FixWinding(m);
  m.ComputeBounds();
  return m;
}

MeshData Meshes::Cylinder(int segments) {
  MeshData m;
  m.name = "cylinder";
  // The wall has horizontal normals and the discs bring rim vertices of their own with vertical
  // ones, which keeps the edge sharp in lighting.
  Revolve(m, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, segments);
  AddDisc(m, 1, 0.5f, true, segments);
  AddDisc(m, -1, 0.5f, false, segments);
  FixWinding(m);
  m.ComputeBounds();
  return m;
}

MeshData Meshes::Capsule(int segments, int rings) {
  MeshData m;
  m.name = "capsule";
  std::vector<ProfilePoint> profile;
  const float r = 0.5f;
  for (int i = 0; i <= rings; ++i) {  // lower cap, from the bottom pole to the equator
    float phi = -glm::half_pi<float>() + glm::half_pi<float>() * float(i) / float(rings);
    profile.push_back({r * std::cos(phi), -0.5f + r * std::sin(phi), {std::cos(phi), std::sin(phi)}, 0.25f * i / rings});
  }
  for (int i = 0; i <= rings; ++i) {  // upper cap, from the equator to the top pole
    float phi = glm::half_pi<float>() * float(i) / float(rings);
    profile.push_back({r * std::cos(phi), 0.5f + r * std::sin(phi), {std::cos(phi), std::sin(phi)}, 0.75f + 0.25f * i / rings});
  }
  // The caps end and begin with equator rings at y = -0.5 and y = 0.5. Revolve joins these two
  // neighbouring rows like any others, and that strip is the straight wall, covering v from 0.25
  // to 0.75.
  Revolve(m, profile, segments);
  FixWinding(m);
  m.ComputeBounds();
  return m;
}

MeshData Meshes::Plane() {
  MeshData m;
  m.name = "plane";
  AddFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
  FixWinding(m);
  m.ComputeBounds();
  return m;
}

MeshData Meshes::Quad() {
  MeshData m;
  m.name = "quad";
  AddFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  FixWinding(m);
  m.ComputeBounds();
  return m;
}

// Appends to out as it reads, so out can hold part of a model when false is returned; Get
// therefore parses into a fresh object and keeps it only on success.
bool Meshes::ParseModel(const std::string& text, MeshData& out, std::string& error) {
  std::vector<glm::vec3> pos, nrm;
  std::vector<glm::vec2> tex;
  std::map<std::tuple<int, int, int>, uint32_t> seen;
  bool any_normal_missing = false;
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  // Turns a file index into a zero-based one: -1 means not given, -2 out of range. With 8 entries
  // read so far, 8 gives 7, -1 also gives 7, and 9 gives -2. Only entries above the face line
  // count.
  auto index_of = [](int i, size_t count) -> int {
    if (i > 0) return i - 1 < int(count) ? i - 1 : -2;
    if (i < 0) return int(count) + i >= 0 ? int(count) + i : -2;
    return -1;
  };
  while (std::getline(in, line)) {
    ++line_no;
    std::istringstream ls(line);
    std::string tag;
    if (!(ls >> tag) || tag[0] == '#') continue;
    if (tag == "v") {
      glm::vec3 p;
      if (ls >> p.x >> p.y >> p.z) pos.push_back(p);
    } else if (tag == "vn") {
      glm::vec3 n;
      if (ls >> n.x >> n.y >> n.z) nrm.push_back(glm::length(n) > 0 ? glm::normalize(n) : n);
    } else if (tag == "vt") {
      glm::vec2 t;
      if (ls >> t.x >> t.y) tex.push_back(t);
    } else if (tag == "f") {
      std::vector<uint32_t> face;
      std::string corner;
      while (ls >> corner) {
        int vi = 0, ti = 0, ni = 0;
        std::sscanf(corner.c_str(), "%d/%d/%d", &vi, &ti, &ni);
        // For "5//3" the first scan stops at the second slash with only the position read, so the
        // normal needs this second pattern.
        if (corner.find("//") != std::string::npos) std::sscanf(corner.c_str(), "%d//%d", &vi, &ni);
        int p = index_of(vi, pos.size()), t = index_of(ti, tex.size()), n = index_of(ni, nrm.size());
        if (p < 0 || t == -2 || n == -2) {
          error = "line " + std::to_string(line_no) + ": index out of range";
          return false;
        }
        if (n < 0) any_normal_missing = true;
        // Corners share a vertex only if position, texture coordinate and normal all match; the
        // same position with another texture coordinate becomes a new vertex.
        auto key = std::make_tuple(p, t, n);
        auto it = seen.find(key);
        if (it == seen.end()) {
          it = seen.emplace(key, uint32_t(out.positions.size())).first;
          out.positions.push_back(pos[p]);
          out.uvs.push_back(t >= 0 ? tex[t] : glm::vec2(0));
          out.normals.push_back(n >= 0 ? nrm[n] : glm::vec3(0));
        }
        face.push_back(it->second);
      }
      // Cuts the polygon into a fan around its first corner: four corners give (0,1,2) and
      // (0,2,3). Fewer than three give no triangle.
      for (size_t i = 2; i < face.size(); ++i) out.indices.insert(out.indices.end(), {face[0], face[i - 1], face[i]});
    }
  }
  if (out.indices.empty()) {
    error = "no faces";
    return false;
  }
  if (any_normal_missing) {
    // Files without normals are taken as counter-clockwise in the usual right-handed sense.
    for (size_t t = 0; t + 2 < out.indices.size(); t += 3) {
      uint32_t a = out.indices[t], b = out.indices[t + 1], c = out.indices[t + 2];
      glm::vec3 n = glm::cross(out.positions[b] - out.positions[a], out.positions[c] - out.positions[a]);
      // Only normals still at zero are filled, so a vertex shared by several triangles takes the
      // first usable one.
      for (uint32_t i : {a, b, c})
        if (out.normals[i] == glm::vec3(0)) out.normals[i] = n;
    }
    // Vertices touched only by triangles without area still have no direction here and get
    // straight up, since normalizing a zero vector would not give a usable normal.
    for (auto& n : out.normals) n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
  }
  // A triangle that has just received its own cross product as normal gives a positive dot
  // product, so it is turned around here to match the engine's winding.
  FixWinding(out);
  out.ComputeBounds();
  return true;
}

bool Meshes::IsPrimitive(const std::string& name) {
  return name == "box" || name == "sphere" || name == "cylinder" || name == "capsule" || name == "plane" || name == "quad";
}

std::shared_ptr<const MeshData> Meshes::Get(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const MeshData>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::shared_ptr<MeshData> made;
  // "cube" is a second name for the same shape, cached under its own key as a separate object.
  if (name == "box" || name == "cube") made = std::make_shared<MeshData>(Box());
  else if (name == "sphere") made = std::make_shared<MeshData>(Sphere());
  else if (name == "cylinder") made = std::make_shared<MeshData>(Cylinder());
  else if (name == "capsule") made = std::make_shared<MeshData>(Capsule());
  else if (name == "plane") made = std::make_shared<MeshData>(Plane());
  else if (name == "quad") made = std::make_shared<MeshData>(Quad());
  else if (name.rfind("models/", 0) == 0 && name.find("..") == std::string::npos) {
    if (auto text = Content::ReadFile(name + ".obj")) {
      auto m = std::make_shared<MeshData>();
      std::string error;
      if (ParseModel(*text, *m, error)) {
        m->name = name;
        made = m;
      } else {
        Log::Warning("Model \"" + name + "\": " + error);
      }
    } else {
      Log::Warning("Model \"" + name + "\" not found (content/" + name + ".obj)");
    }
  } else {
    Log::Warning("Unknown mesh \"" + name + "\"");
  }
  cache[name] = made;  // a failure is remembered too, so it warns once
  return made;
}

}  // namespace engine
