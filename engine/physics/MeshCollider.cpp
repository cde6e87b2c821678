/*
 * Keeps a triangle surface and hands it out as a shape description, local bounds and world-space
 * triangles. SetMesh raises version_, which shape() passes on as data_version and ValidTriangles
 * uses to warn once per version.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_TYPE(MeshCollider, "MeshCollider");

void MeshCollider::SetMesh(std::vector<glm::vec3> new_vertices, std::vector<int> new_triangles) {
  vertices = std::move(new_vertices);
  triangles = std::move(new_triangles);
  // Raised before ShapeDataChanged, so a shape() taken from there on carries the new number.
  ++version_;
  ShapeDataChanged();
}

std::vector<int> MeshCollider::ValidTriangles() const {
  std::vector<int> out;
  out.reserve(triangles.size());
  const int n = static_cast<int>(vertices.size());
  size_t dropped = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++dropped;
      continue;
    }
    out.insert(out.end(), {a, b, c});
  }
  // Leftover indices count as one dropped triangle: 8 indices give two triangles and one dropped.
  if (triangles.size() % 3) ++dropped;
  if (dropped && warned_version_ != version_) {
    warned_version_ = version_;
    Log::Warning("Mesh collider on \"" + gameObject().name() + "\": " + std::to_string(dropped) +
                 " triangle(s) with indices out of range were dropped");
  }
  return out;
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.convex = convex_;
  s.data_version = version_;
  return s;
}

Aabb MeshCollider::LocalBounds() const {
  if (vertices.empty()) return {};
  // Starts at the first vertex, so a mesh far from the origin does not get a box reaching back to
  // it.
  Aabb box{vertices[0], glm::vec3(0)};
  for (const glm::vec3& v : vertices) box.Encapsulate(v);
  return box;
}

void MeshCollider::AppendWorldTriangles(std::vector<glm::vec3>& out_vertices, std::vector<int>& out_indices) const {
  const glm::mat4 m = transform().localToWorldMatrix();
  // With 4 vertices already listed, triangle 0 1 2 goes out as 4 5 6.
  const int base = static_cast<int>(out_vertices.size());
  for (const glm::vec3& v : vertices) out_vertices.push_back(glm::vec3(m * glm::vec4(v, 1)));
  for (int i : ValidTriangles()) out_indices.push_back(base + i);
}

}  // namespace engine
