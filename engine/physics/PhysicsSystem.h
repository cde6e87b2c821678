#pragma once
// The physics world of one World (a Bullet dynamics world), made for every World by a registered
// factory; simulation, so it runs the same with and without a window.
//
// Each fixed step: the scene's moves are brought in (Collider.h), bodies get their drag, the world
// steps, dynamic bodies write their poses back, then trigger exits, trigger enters and collision
// enters are raised, each group in the creation order of the colliders involved. A collider that
// leaves the world (disabled, deactivated, destroyed) raises the exits of every trigger pair it was
// in at once.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Layers.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class FixedJoint;
class Rigidbody;
class World;

class PhysicsSystem : public WorldSystem {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  int Order() const override { return -100; }
  void BeginFrame() override;
  void FixedStep(float dt) override;
  void ComponentRemoved(Component& component) override;

  // Called by the components' enable and disable steps.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // The collider's data changed in a way its shape description cannot show (mesh, heights).
  void ColliderChanged(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  // Applies the body's current settings (mass, kind, pose) before an operation that needs them.
  void SettleBody(Rigidbody& body);
  void AddJoint(FixedJoint& joint);
  void RemoveJoint(FixedJoint& joint);

  // The queries of Physics.h, for this world.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, LayerMask mask,
               QueryTriggers triggers, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                     LayerMask mask, QueryTriggers triggers);
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float max_distance,
                  LayerMask mask, QueryTriggers triggers, RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                       QueryTriggers triggers);

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& gravity);
  // Brings the physics world up to date with the scene; static objects too when `include_static`.
  void SyncTransforms(bool include_static = false);

  // For tests and tools.
  size_t colliderCount() const;
  size_t bodyCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
