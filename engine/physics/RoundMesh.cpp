#include "engine/physics/RoundMesh.h"

#include <cmath>

namespace engine {

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  if (len2 <= 1e-12f) return a;
  return a + ab * glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

void AppendRoundMesh(const glm::vec3& a, const glm::vec3& b, float radius, std::vector<glm::vec3>& vertices,
                     std::vector<int>& indices) {
  constexpr int kSegments = 12;
  constexpr int kHalfRings = 3;  // latitude steps per cap
  glm::vec3 axis = b - a;
  const float length = glm::length(axis);
  axis = length > 1e-6f ? axis / length : glm::vec3(0, 1, 0);
  // Two directions across the axis.
  const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
  const glm::vec3 v = glm::cross(axis, u);

  const int base = static_cast<int>(vertices.size());
  // Rings from the far end of `a` to the far end of `b`; the equator is doubled, one ring per cap.
  std::vector<std::pair<glm::vec3, float>> rings;  // centre, ring radius
  for (int i = 0; i <= kHalfRings; ++i) {
    const float lat = -1.5707963f + 1.5707963f * float(i) / kHalfRings;
    rings.push_back({a + axis * (radius * std::sin(lat)), radius * std::cos(lat)});
  }
  for (int i = 0; i <= kHalfRings; ++i) {
    const float lat = 1.5707963f * float(i) / kHalfRings;
    rings.push_back({b + axis * (radius * std::sin(lat)), radius * std::cos(lat)});
  }
  for (const auto& [c, r] : rings)
    for (int s = 0; s < kSegments; ++s) {
      const float angle = 6.2831853f * float(s) / kSegments;
      vertices.push_back(c + (u * std::cos(angle) + v * std::sin(angle)) * r);
    }
  auto emit = [&](int i0, int i1, int i2) {
    const glm::vec3 p0 = vertices[i0], p1 = vertices[i1], p2 = vertices[i2];
    const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    if (glm::dot(n, n) < 1e-12f) return;  // the pole rings are single points
    const glm::vec3 mid = (p0 + p1 + p2) / 3.0f;
    // Counter-clockwise from outside in a left-handed frame: the plain cross product points in.
    if (glm::dot(n, mid - ClosestOnSegment(a, b, mid)) > 0) indices.insert(indices.end(), {i0, i2, i1});
    else indices.insert(indices.end(), {i0, i1, i2});
  };
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < kSegments; ++s) {
      const int r0 = base + int(r) * kSegments, r1 = r0 + kSegments;
      const int s1 = (s + 1) % kSegments;
      emit(r0 + s, r0 + s1, r1 + s1);
      emit(r0 + s, r1 + s1, r1 + s);
    }
}

}  // namespace engine
