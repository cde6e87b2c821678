#pragma once
// One hit of a ray or sphere cast.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct RaycastHit {
  glm::vec3 point{0.0f};   // where the ray (or the swept sphere) touches the surface
  glm::vec3 normal{0.0f};  // the surface normal there, unit length
  float distance = 0;      // from the origin along the direction to the hit (the sphere's travel)
  Ref<Collider> collider;
  Ref<GameObject> game_object;  // the collider's object
  Ref<Rigidbody> rigidbody;     // the collider's body, if it has one
};

}  // namespace engine
