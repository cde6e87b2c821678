/*
 * Turns a collider's shape description and scale into a Bullet shape, together with the offset
 * that places it on its object. BuildShape first clears what the slot held, then fills in the
 * shape for its kind. Mesh and height data stay in the slot because Bullet reads them in place, so
 * those vectors must not change while the shape lives.
 */
#include "engine/physics/PhysicsShapes.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsConvert.h"

namespace engine {

void BuildShape(ColliderSlot& s, bool in_body) {
  // The shape goes first: it may point to mesh_data, which in turn points into the vectors cleared
  // below.
  s.bt_shape.reset();
  s.mesh_data.reset();
  s.mesh_vertices.clear();
  s.mesh_indices.clear();
  s.heights.clear();
  const ColliderShape& d = s.shape;
  const glm::vec3 scale = glm::abs(s.scale);
  // The signed scale is used here, so mirroring moves the centre to the other side: a centre of 1
  // at scale -2 gives -2. Sizes use the absolute scale.
  s.offset = d.center * s.scale;
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      const glm::vec3 half = glm::max(d.size * scale * 0.5f, glm::vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin shrinks with thin boxes: a smallest half extent of 0.05 gives 0.01, and from
      // 0.2 upwards it stays at 0.04.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      s.bt_shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
      s.bt_shape = std::make_unique<btSphereShape>(std::max(d.radius * std::max({scale.x, scale.y, scale.z}), 1e-4f));
      break;
    case ColliderShape::Kind::Capsule: {
      const int axis = d.direction;
      const float r = std::max(d.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]), 1e-4f);
      // The height includes both round ends, but Bullet wants only the straight part: height 2
      // with radius 0.5 leaves 1. A capsule shorter than its two ends becomes a sphere.
      const float cylinder = std::max(d.height * scale[axis] - 2 * r, 0.0f);
      if (axis == 0) s.bt_shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2) s.bt_shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else s.bt_shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      s.offset = glm::vec3(0);
      const auto* mesh = dynamic_cast<const MeshCollider*>(s.collider);
      if (!mesh) break;
      for (const glm::vec3& v : mesh->vertices) {
        const glm::vec3 p = v * s.scale;
        s.mesh_vertices.insert(s.mesh_vertices.end(), {p.x, p.y, p.z});
      }
      s.mesh_indices = mesh->ValidTriangles();
      if (s.mesh_vertices.empty()) break;
      // Bullet's triangle mesh shape is for objects that do not move, so a mesh in a body becomes
      // its convex hull.
      if (d.convex || in_body) {
        auto hull = std::make_unique<btConvexHullShape>(s.mesh_vertices.data(), int(s.mesh_vertices.size() / 3),
                                                        int(3 * sizeof(float)));
        hull->optimizeConvexHull();
        s.bt_shape = std::move(hull);
      } else if (!s.mesh_indices.empty()) {
        s.mesh_data = std::make_unique<btTriangleIndexVertexArray>(
            int(s.mesh_indices.size() / 3), s.mesh_indices.data(), int(3 * sizeof(int)),
            int(s.mesh_vertices.size() / 3), s.mesh_vertices.data(), int(3 * sizeof(float)));
        s.bt_shape = std::make_unique<btBvhTriangleMeshShape>(s.mesh_data.get(), true);
      }
      break;
    }
    case ColliderShape::Kind::Heightfield: {
      const auto* field = dynamic_cast<const HeightfieldCollider*>(s.collider);
      if (!field) break;
      const int nx = field->samplesX(), nz = field->samplesZ();
      s.heights.resize(size_t(nx) * size_t(nz));
      float lo = 0, hi = 0;
      for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
          const float h = field->SampleHeight(x, z) * scale.y;
          s.heights[size_t(z) * size_t(nx) + size_t(x)] = h;
          // The first sample sets both bounds, so the starting zeros do not widen the range.
          lo = (x || z) ? std::min(lo, h) : h;
          hi = (x || z) ? std::max(hi, h) : h;
        }
      if (hi - lo < 1e-3f) hi = lo + 1e-3f;
      auto shape = std::make_unique<btHeightfieldTerrainShape>(nx, nz, s.heights.data(), lo, hi, 1, false);
      const glm::vec3 extent = glm::abs(field->size()) * glm::vec3(scale.x, 1, scale.z);
      // n samples span n - 1 cells: 5 samples over 8 units lie 2 apart. The heights already carry
      // their scale, so y stays 1.
      shape->setLocalScaling(btVector3(extent.x / float(nx - 1), 1, extent.z / float(nz - 1)));
      // Bullet puts the middle of the grid's box at the shape's origin; ours is its corner.
      s.offset = glm::vec3(extent.x * 0.5f, (lo + hi) * 0.5f, extent.z * 0.5f);
      s.bt_shape = std::move(shape);
      break;
    }
  }
  // Callers get a shape in every case, even for a mesh without vertices.
  if (!s.bt_shape) s.bt_shape = std::make_unique<btEmptyShape>();
}

}  // namespace engine
