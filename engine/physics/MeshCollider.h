#pragma once
// A triangle surface in object space: `vertices` and `triangles` (three indices a triangle, front
// faces counter-clockwise seen from outside). For ground and walls; on a moving body (or with
// `convex`) the hull of the vertices stands in, since a body cannot be hollow. Triangles with an index
// out of range are dropped with a warning. Replace the data at run time through SetMesh, so the
// physics world rebuilds the shape.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  bool convex() const { return convex_; }
  void SetConvex(bool convex) { SetShapeField(convex_, convex); }

  void SetMesh(std::vector<glm::vec3> new_vertices, std::vector<int> new_triangles);
  // The triangles whose three indices are valid (the rest are logged once per mesh).
  std::vector<int> ValidTriangles() const;

  ColliderShape shape() const override;
  void AppendWorldTriangles(std::vector<glm::vec3>& out_vertices, std::vector<int>& out_indices) const override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Collider::Describe(t);
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("triangles", &MeshCollider::triangles);
    t.Field("convex", &MeshCollider::convex_);
  }

 protected:
  Aabb LocalBounds() const override;

 private:
  bool convex_ = false;
  uint64_t version_ = 0;
  mutable uint64_t warned_version_ = ~uint64_t(0);
};

}  // namespace engine
