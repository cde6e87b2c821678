/*
 * Holds a body to another body, or to the world, with a Bullet fixed constraint. AddJoint only
 * makes a record; RefreshJoint, run by each full Sync, builds the constraint once the bodies it
 * needs have records and drops it when they change. RemoveJoint releases the constraint before the
 * record goes.
 */
#include "engine/physics/PhysicsWorldState.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void PhysicsSystem::Impl::ReleaseJoint(JointSlot& j) {
  if (j.constraint) {
    // The Bullet world keeps a bare pointer to the constraint, so it leaves the world before it is
    // destroyed.
    dynamics.removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  j.a = j.b = nullptr;
  j.connected = nullptr;
}

void PhysicsSystem::Impl::RefreshJoint(JointSlot& j) {
  FixedJoint& joint = *j.joint;
  GameObject& object = joint.gameObject();
  BodySlot* a = BodyOn(object);
  const Rigidbody* connected = joint.connected_body.get();
  BodySlot* b = connected ? connected->slot_ : nullptr;
  const bool ready = a && (!connected || b) && a != b;
  if (j.constraint && (!ready || a != j.a || b != j.b || connected != j.connected)) ReleaseJoint(j);
  if (!ready) {
    if (!j.warned) {
      j.warned = true;
      Log::Warning("Fixed joint on \"" + object.name() + "\" waits for " +
                   (a ? std::string("its connected body") : std::string("an enabled Rigidbody on its object")));
    }
    return;
  }
  if (j.constraint) return;
  const btTransform pose_a = a->body->getWorldTransform();
  btTransform frame_a;
  frame_a.setIdentity();
  frame_a.setOrigin(pose_a.inverse() * ToBt(object.transform().TransformPoint(joint.anchor)));
  // Both frames come from this one world pose, so the joint starts at rest and pulls nothing. With
  // a at x = 2, the anchor at x = 3 and b at x = 5, all unturned, the frames lie at 1 and -2.
  const btTransform in_world = pose_a * frame_a;
  btRigidBody& body_b = b ? *b->body : btTypedConstraint::getFixedBody();
  const btTransform pose_b = b ? b->body->getWorldTransform() : btTransform::getIdentity();
  j.constraint = std::make_unique<btFixedConstraint>(*a->body, body_b, frame_a, pose_b.inverse() * in_world);
  dynamics.addConstraint(j.constraint.get(), true);
  j.a = a;
  j.b = b;
  j.connected = connected;
  j.warned = false;
  // A sleeping body would not answer to its new joint.
  a->body->activate(true);
}

void PhysicsSystem::AddJoint(FixedJoint& joint) {
  if (joint.slot_) return;
  auto j = std::make_unique<JointSlot>();
  j->joint = &joint;
  joint.slot_ = j.get();
  impl_->joints.push_back(std::move(j));
}

void PhysicsSystem::RemoveJoint(FixedJoint& joint) {
  JointSlot* j = joint.slot_;
  if (!j) return;
  joint.slot_ = nullptr;
  impl_->ReleaseJoint(*j);
  std::erase_if(impl_->joints, [j](const auto& p) { return p.get() == j; });
}

}  // namespace engine
