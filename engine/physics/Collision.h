#pragma once
// What Component::OnCollisionEnter receives: the other side of a new contact between two solid
// colliders, at least one of them on a dynamic body.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct Collision {
  Ref<GameObject> game_object;  // the other collider's object
  std::string tag;              // that object's tag when the contact began
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;     // the other collider's body; empty for a static one
  glm::vec3 point{0.0f};        // a contact point, world space
  glm::vec3 normal{0.0f};       // the contact normal, pointing from the other side towards this one
  glm::vec3 relative_velocity{0.0f};  // this side's velocity minus the other's
};

}  // namespace engine
