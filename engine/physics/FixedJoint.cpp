/*
 * Enters the joint with the physics system while it is enabled and takes it out when disabled; the
 * constraint itself is kept in the slot.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

ENGINE_REGISTER_TYPE(FixedJoint, "FixedJoint");

// A slot without a constraint is a joint still waiting for its bodies, so both are needed.
bool FixedJoint::holding() const { return slot_ && slot_->constraint; }

void FixedJoint::OnEnable() {
  if (auto* physics = gameObject().world().GetSystem<PhysicsSystem>()) physics->AddJoint(*this);
}

void FixedJoint::OnDisable() {
  if (auto* physics = gameObject().world().GetSystem<PhysicsSystem>()) physics->RemoveJoint(*this);
}

}  // namespace engine
