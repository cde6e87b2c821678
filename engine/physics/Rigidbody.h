#pragma once
// A body the physics world moves: its shape is the (non-trigger) colliders on the same object.
//   mass          kilograms; dynamic bodies need more than 0 (0.0001 is used below that)
//   drag          slows the velocity: each step it is divided by (1 + drag x step); 0 keeps it
//   angular_drag  the same for turning
//   use_gravity   falls under Physics::gravity()
//   is_kinematic  moved only by its transform (or MovePosition), never by forces or contacts;
//                 it still pushes dynamic bodies and holds joints
//   freeze_rotation  contacts and torques never turn it
// A dynamic body writes its pose back to its object after every physics step; moving the object in
// code teleports the body (its velocity stays). While disabled, or before its creation step, the
// operations below do nothing and velocities read zero.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

struct BodySlot;

enum class ForceMode {
  Force,           // mass x distance / s^2, spread over the next step
  Acceleration,    // distance / s^2 whatever the mass, over the next step
  Impulse,         // mass x distance / s, at once
  VelocityChange,  // distance / s whatever the mass, at once
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angular_drag = 0.05f;
  bool use_gravity = true;
  bool is_kinematic = false;
  bool freeze_rotation = false;

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Radians per second about each world axis.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);
  // Ignored on kinematic bodies.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Kinematic bodies travel there during the next step (pushing what is in the way); dynamic ones
  // are placed there at once.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);
  bool IsSleeping() const;
  void WakeUp();
  bool inWorld() const { return slot_ != nullptr; }

  void OnEnable() final;
  void OnDisable() final;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angular_drag", &Rigidbody::angular_drag);
    t.Field("use_gravity", &Rigidbody::use_gravity);
    t.Field("is_kinematic", &Rigidbody::is_kinematic);
    t.Field("freeze_rotation", &Rigidbody::freeze_rotation);
  }

 private:
  friend class PhysicsSystem;
  bool Settle();
  BodySlot* slot_ = nullptr;  // the physics system's record while in the world
};

}  // namespace engine
