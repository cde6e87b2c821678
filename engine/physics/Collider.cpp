/*
 * Ties a collider's life to the physics system and supplies the default world-space answers that
 * shapes can override. Enabling and disabling add and remove it there, and a shape change in
 * between is passed on as long as it holds a slot. bounds() and AppendBoxTriangles both send the
 * eight corners of a local box through a matrix, numbering them by the same bits.
 */
#include "engine/physics/Collider.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER_TYPE(Collider, "Collider");

void Collider::OnEnable() {
  if (auto* physics = gameObject().world().GetSystem<PhysicsSystem>()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
  if (auto* physics = gameObject().world().GetSystem<PhysicsSystem>()) physics->RemoveCollider(*this);
}

void Collider::ShapeDataChanged() {
  // Outside the physics world there is no built shape to renew; the changed field is simply read
  // by the next call of shape().
  if (!slot_) return;
  if (auto* physics = gameObject().world().GetSystem<PhysicsSystem>()) physics->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

Aabb Collider::bounds() const {
  const Aabb local = LocalBounds();
  const glm::mat4 m = transform().localToWorldMatrix();
  const glm::vec3 lo = local.min(), hi = local.max();
  // Starts at the first transformed corner, since a default box would pull the world origin into
  // the bounds. The loop therefore begins at 1.
  Aabb out{glm::vec3(m * glm::vec4(lo, 1)), glm::vec3(0)};
  // All eight corners are needed, because after a rotation any of them can be the outermost on an
  // axis.
  for (int i = 1; i < 8; ++i) {
    const glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1)));
  }
  return out;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const { return bounds().ClosestPoint(position); }

void Collider::AppendBoxTriangles(const glm::mat4& to_world, const glm::vec3& lo, const glm::vec3& hi,
                                  std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
  // The lists may already hold other colliders' triangles, so indices count from the size before
  // this box is added.
  const int base = static_cast<int>(vertices.size());
  glm::vec3 middle(0);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    vertices.push_back(glm::vec3(to_world * glm::vec4(corner, 1)));
    // The average of the transformed corners is the box's centre in world space, used below to
    // tell outside from inside.
    middle += vertices.back() / 8.0f;
  }
  // Corner bits: 1 = x, 2 = y, 4 = z. Each face as a ring of four corners.
  static constexpr std::array<std::array<int, 4>, 6> kFaces = {{
      {0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6},
  }};
  for (const auto& f : kFaces) {
    const glm::vec3 a = vertices[base + f[0]], b = vertices[base + f[1]], c = vertices[base + f[2]];
    // a and c are opposite corners, so their midpoint is the face's centre. Testing the
    // transformed points keeps the winding right under a mirroring scale too. For a unit box the
    // face {1, 3, 7, 5} has a cross product along +x and so has outward: it is flipped, giving 1,
    // 7, 3 and 1, 5, 7.
    const glm::vec3 outward = (a + c) * 0.5f - middle;
    // Counter-clockwise seen from outside in a left-handed frame: the plain cross product points in.
    const bool flip = glm::dot(glm::cross(b - a, c - a), outward) > 0;
    const int q[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
    if (flip) {
      indices.insert(indices.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
    } else {
      indices.insert(indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
  }
}

}  // namespace engine
