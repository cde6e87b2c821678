/*
 * Static entry points that forward to the PhysicsSystem of the current world. The system is looked
 * up again on each call and not kept, so a change of world takes effect at once. Without a system,
 * queries return false or an empty list, and SetGravity and SyncTransforms do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {
// Null both when there is no current world and when that world yields no PhysicsSystem, so callers
// have one pointer to test.
PhysicsSystem* Current() {
  World* world = World::CurrentOrNull();
  return world ? world->GetSystem<PhysicsSystem>() : nullptr;
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, LayerMask mask,
                      QueryTriggers triggers, RaycastHit& hit) {
  PhysicsSystem* p = Current();
  return p && p->Raycast(origin, direction, max_distance, mask, triggers, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, LayerMask mask,
                      QueryTriggers triggers) {
  PhysicsSystem* p = Current();
  // Passes null for the hit, as this overload has nowhere to put one.
  return p && p->Raycast(origin, direction, max_distance, mask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                            LayerMask mask, QueryTriggers triggers) {
  PhysicsSystem* p = Current();
  return p ? p->RaycastAll(origin, direction, max_distance, mask, triggers) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float max_distance,
                         LayerMask mask, QueryTriggers triggers, RaycastHit& hit) {
  PhysicsSystem* p = Current();
  return p && p->SphereCast(origin, radius, direction, max_distance, mask, triggers, &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                              QueryTriggers triggers) {
  PhysicsSystem* p = Current();
  return p ? p->OverlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

glm::vec3 Physics::gravity() {
  PhysicsSystem* p = Current();
  // The fallback is a fixed value: a SetGravity made while there is no system is not remembered
  // here.
  return p ? p->gravity() : glm::vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const glm::vec3& gravity) {
  if (PhysicsSystem* p = Current()) p->SetGravity(gravity);
}

void Physics::SyncTransforms() {
  if (PhysicsSystem* p = Current()) p->SyncTransforms(true);
}

}  // namespace engine
