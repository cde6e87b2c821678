#pragma once
// Triangle meshes: the primitive shapes and simple model files, shared by name.
//   "box"       1 x 1 x 1 cube around its centre
//   "sphere"    diameter 1
//   "cylinder"  diameter 1, height 2, around its centre
//   "capsule"   diameter 1, height 2 with its round caps
//   "plane"     1 x 1 in the x-z plane, facing up
//   "quad"      1 x 1 in the x-y plane, facing -z (towards a camera that looks along +z)
//   "models/<name>"  content/models/<name>.obj (positions, texture coordinates, normals;
//                    polygons are cut into fans; missing normals are computed per face)
// Front faces wind counter-clockwise as seen from outside in the engine's left-handed frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  // The box around this one after `m` (eight corners transformed).
  Bounds Transformed(const glm::mat4& m) const;
};

struct MeshData {
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;  // three per triangle
  Bounds bounds;

  size_t triangleCount() const { return indices.size() / 3; }
  void ComputeBounds();
};

class Meshes {
 public:
  // Shared and cached; nullptr (logged once) for an unknown name or a broken model file.
  static std::shared_ptr<const MeshData> Get(const std::string& name);
  static bool IsPrimitive(const std::string& name);

  static MeshData Box();
  static MeshData Sphere(int segments = 24, int rings = 16);
  static MeshData Cylinder(int segments = 24);
  static MeshData Capsule(int segments = 24, int rings = 8);
  static MeshData Plane();
  static MeshData Quad();
  // Reads the text of a model file; false (with `error`) when nothing usable is in it.
  static bool ParseModel(const std::string& text, MeshData& out, std::string& error);
};

}  // namespace engine
