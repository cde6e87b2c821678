#pragma once
// Ground as a grid of heights in object space: `resolution_x` by `resolution_z` samples spread over
// `size.x` by `size.z` from the object's origin (the grid's corner), each sample's height being
// heights[z * resolution_x + x] times `size.y`. Missing samples read 0 (logged once); resolutions
// below 2 count as 2. Replace the samples at run time through SetHeights.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class HeightfieldCollider : public Collider {
 public:
  int resolution_x = 2;
  int resolution_z = 2;
  std::vector<float> heights;
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size) { SetShapeField(size_, size); }

  void SetHeights(int new_resolution_x, int new_resolution_z, std::vector<float> new_heights);
  int samplesX() const;
  int samplesZ() const;
  // The sample's height in object space (size.y applied); 0 for a missing sample.
  float SampleHeight(int x, int z) const;
  // Object-space lowest and highest sample.
  void HeightRange(float& min_height, float& max_height) const;

  ColliderShape shape() const override;
  void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Collider::Describe(t);
    t.Field("resolution_x", &HeightfieldCollider::resolution_x);
    t.Field("resolution_z", &HeightfieldCollider::resolution_z);
    t.Field("size", &HeightfieldCollider::size_);
    t.Field("heights", &HeightfieldCollider::heights);
  }

 protected:
  Aabb LocalBounds() const override;

 private:
  glm::vec3 size_{10.0f, 1.0f, 10.0f};
  uint64_t version_ = 0;
  mutable uint64_t warned_version_ = ~uint64_t(0);
};

}  // namespace engine
