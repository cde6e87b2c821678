/*
 * Passes velocity, force and move requests from the component to the Bullet body held in its slot.
 * Enabling and disabling ask the world's physics system to add or remove that body, and do nothing
 * if the world has no such system. The velocity, force and move setters first go through Settle
 * and give up when it finds no slot, while the readers look at the slot directly.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

ENGINE_REGISTER_TYPE(Rigidbody, "Rigidbody");

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Settings written just before an operation (mass, kinematic) count for it.
bool Rigidbody::Settle() {
  if (!slot_) return false;
  if (auto* physics = gameObject().world().GetSystem<PhysicsSystem>()) physics->SettleBody(*this);
  // Tested again after settling, so a caller may dereference the slot only when this returns true.
  return slot_ != nullptr;
}

void Rigidbody::OnEnable() {
  if (auto* physics = gameObject().world().GetSystem<PhysicsSystem>()) physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (auto* physics = gameObject().world().GetSystem<PhysicsSystem>()) physics->RemoveBody(*this);
}

glm::vec3 Rigidbody::velocity() const { return slot_ ? ToGlm(slot_->body->getLinearVelocity()) : glm::vec3(0); }

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!Settle() || slot_->kinematic || !Finite(v)) return;
  slot_->body->setLinearVelocity(ToBt(v));
  // Bullet does not simulate a sleeping body, so without this the new velocity would wait until
  // something else woke it.
  slot_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return slot_ ? ToGlm(slot_->body->getAngularVelocity()) : glm::vec3(0);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& v) {
  if (!Settle() || slot_->kinematic || !Finite(v)) return;
  slot_->body->setAngularVelocity(ToBt(v));
  slot_->body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!Settle() || slot_->kinematic || is_kinematic || !Finite(force)) return;
  btRigidBody& body = *slot_->body;
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
    // Bullet divides a force by the mass, so multiplying first cancels it: mass 2 and acceleration
    // 3 give a force of 6.
    case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * slot_->mass)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + ToBt(force)); break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!Settle() || slot_->kinematic || is_kinematic || !Finite(torque)) return;
  btRigidBody& body = *slot_->body;
  const btMatrix3x3 inertia = body.getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: body.applyTorque(inertia * ToBt(torque)); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange:
      // Setting the velocity directly skips the angular factor that Bullet applies to torques, so
      // it is applied here; a factor of 0 on an axis leaves the spin about it unchanged.
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  if (!Settle() || !Finite(position)) return;
  if (slot_->kinematic) {
    // Only the target is recorded here; a second call before it is used replaces the first.
    slot_->move_position = position;
    slot_->has_move_position = true;
  } else {
    transform().SetPosition(position);
  }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  if (!Settle()) return;
  if (slot_->kinematic) {
    slot_->move_rotation = rotation;
    slot_->has_move_rotation = true;
  } else {
    transform().SetRotation(rotation);
  }
}

bool Rigidbody::IsSleeping() const { return slot_ && slot_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
  if (slot_) slot_->body->activate(true);
}

}  // namespace engine
