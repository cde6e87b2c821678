/*
 * Reads a grid of heights as a surface that starts at the object's origin and spans size_ in x and
 * z. SampleHeight is the single way to a height here, so the bounds and the navigation triangles
 * treat short or broken data alike. SetHeights replaces the data and raises the version, which is
 * how shape() shows that the samples have changed.
 */
#include "engine/physics/HeightfieldCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_TYPE(HeightfieldCollider, "HeightfieldCollider");

void HeightfieldCollider::SetHeights(int new_resolution_x, int new_resolution_z, std::vector<float> new_heights) {
  resolution_x = new_resolution_x;
  resolution_z = new_resolution_z;
  heights = std::move(new_heights);
  // Raised even for equal heights, as the samples aren't compared. It also lets the warning in
  // SampleHeight appear once more.
  ++version_;
  ShapeDataChanged();
}

// Two samples per axis make the smallest grid with a cell in it, and keep the divisions by nx - 1
// and nz - 1 away from zero.
int HeightfieldCollider::samplesX() const { return std::max(resolution_x, 2); }
int HeightfieldCollider::samplesZ() const { return std::max(resolution_z, 2); }

float HeightfieldCollider::SampleHeight(int x, int z) const {
  // Rows run along x. A negative coordinate wraps to a huge index here, but the range check turns
  // it away before the index is used.
  const size_t index = size_t(z) * size_t(samplesX()) + size_t(x);
  if (x < 0 || z < 0 || x >= samplesX() || z >= samplesZ() || index >= heights.size()) {
    // Bounds and bakes read every sample, so without the version check a short list would log once
    // for each missing height.
    if (warned_version_ != version_) {
      warned_version_ = version_;
      Log::Warning("Heightfield on \"" + gameObject().name() + "\" has " + std::to_string(heights.size()) +
                   " heights for " + std::to_string(samplesX() * samplesZ()) + " samples; the rest read 0");
    }
    return 0;
  }
  const float h = heights[index];
  // A NaN or infinite height reads as 0, or it would spread into the bounds and the triangles.
  return std::isfinite(h) ? h * size_.y : 0.0f;
}

void HeightfieldCollider::HeightRange(float& lo, float& hi) const {
  // Starts from a real sample rather than 0, so a field lying wholly above or below 0 gets its
  // true range.
  lo = hi = SampleHeight(0, 0);
  for (int z = 0; z < samplesZ(); ++z)
    for (int x = 0; x < samplesX(); ++x) {
      const float h = SampleHeight(x, z);
      lo = std::min(lo, h);
      hi = std::max(hi, h);
    }
}

ColliderShape HeightfieldCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Heightfield;
  s.size = size_;
  // Resolutions are part of the data: fold them into the version so that a change is noticed.
  s.data_version = version_ * 1000003u + uint64_t(samplesX()) * 7919u + uint64_t(samplesZ()) + heights.size() * 31u;
  return s;
}

Aabb HeightfieldCollider::LocalBounds() const {
  float lo, hi;
  HeightRange(lo, hi);
  // FromMinMax sorts the corners, so a negative size_ still gives proper extents.
  return Aabb::FromMinMax(glm::vec3(0, lo, 0), glm::vec3(size_.x, hi, size_.z));
}

void HeightfieldCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  const glm::mat4 m = transform().localToWorldMatrix();
  const int nx = samplesX(), nz = samplesZ();
  const int base = static_cast<int>(vertices.size());
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      // The first and last samples lie exactly on the edges: with size 10 and 5 samples, x = 2
      // lands at 5.
      const glm::vec3 local(size_.x * float(x) / float(nx - 1), SampleHeight(x, z),
                            size_.z * float(z) / float(nz - 1));
      vertices.push_back(glm::vec3(m * glm::vec4(local, 1)));
    }
  for (int z = 0; z + 1 < nz; ++z)
    for (int x = 0; x + 1 < nx; ++x) {
      // The cell's corners, named x then z. With nx = 3 and base 0, cell (1, 1) has i00 = 4, i10 =
      // 5, i01 = 7 and i11 = 8. The loops stop one short because each cell reaches to the next row
      // and column.
      const int i00 = base + z * nx + x, i10 = i00 + 1, i01 = i00 + nx, i11 = i01 + 1;
      // Looking down (x right, z up the screen), (0,0) -> (1,1) -> (0,1) runs counter-clockwise.
      indices.insert(indices.end(), {i00, i11, i01, i00, i10, i11});
    }
}

}  // namespace engine
