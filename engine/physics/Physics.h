#pragma once
// Physics queries against the current world. Masks are sets of layers (Layers.h); a collider
// counts when its object's layer is in the mask. Every query first brings the physics world up to
// date with the scene on the layers in its mask, so a query right after a move sees the move (see
// Collider.h for a layer changed in the same frame). Disabled colliders and colliders on inactive
// objects are never found.
//
// Rays and casts do not find colliders that already contain (or, for a sphere, overlap) their
// origin. A zero direction hits nothing; an infinite distance is cut where the world ends.
// Without a current world every query finds nothing.
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggers {
  Collide,  // trigger volumes are found like solid colliders
  Ignore,   // queries pass through trigger volumes
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Every layer but "Ignore Raycast" (2).
  static constexpr LayerMask kDefaultRaycastLayers = ~(1u << 2);

  // The nearest hit along the ray; `hit` is left as it was when nothing is hit.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, LayerMask mask,
                      QueryTriggers triggers, RaycastHit& hit);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance = kInfinity,
                      LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // One hit per collider (its nearest), nearest first; equal distances in collider creation order.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float max_distance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  // A sphere of `radius` swept from `origin` along `direction`: the first collider it touches.
  static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float max_distance,
                         LayerMask mask, QueryTriggers triggers, RaycastHit& hit);
  // Colliders overlapping (or touching) the sphere, in their creation order. The pointers are valid
  // until the end of the frame.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);

  // (0, -9.81, 0) unless set; for the current world.
  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& gravity);
  // Pushes every moved object into the physics world now (queries and steps do it themselves).
  static void SyncTransforms();
};

}  // namespace engine
