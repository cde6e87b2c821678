/*
 * Creates, updates and removes the Bullet rigid body behind each Rigidbody. A BodySlot owns the
 * body, its motion state and a compound shape whose children are the shapes of the member
 * colliders. AddBody starts with an empty compound and marks the colliders dirty, so that they
 * join later. From then on changes come in by two paths: FollowBody for the transform and
 * RefreshBodySettings for the Rigidbody's fields. Whatever alters the compound or the kinematic
 * state goes through RebuildCompound, which takes the body out of the world and puts it back.
 */
#include "engine/physics/PhysicsWorldState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsShapes.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Compares the Rigidbody's fields with the copies in the slot and writes just the groups that
// differ; `force` writes them all. Mass comes before gravity because Bullet's setGravity turns the
// acceleration into a force using the mass set at that time.
void PhysicsSystem::Impl::ApplyBodySettings(BodySlot& b, bool force) {
  Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  // A mass of 0 or -3 becomes 0.0001, and NaN or infinity becomes 1. Zero is kept for kinematic
  // bodies, as Bullet takes it to mean immovable.
  const float mass = rb.is_kinematic ? 0.0f : std::max(std::isfinite(rb.mass) ? rb.mass : 1.0f, 1e-4f);
  if (force || mass != b.mass || rb.is_kinematic != b.kinematic) {
    btVector3 inertia(0, 0, 0);
    // With no child shapes the inertia stays zero, which Bullet treats as a body that no torque
    // can turn.
    if (mass > 0 && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    b.mass = mass;
  }
  if (force || rb.is_kinematic != b.kinematic) {
    if (rb.is_kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(DISABLE_DEACTIVATION);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(ACTIVE_TAG);
      body.activate(true);
    }
    b.kinematic = rb.is_kinematic;
  }
  const bool falls = rb.use_gravity && !rb.is_kinematic;
  if (force || falls != b.gravity || b.world_gravity != gravity) {
    if (falls) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(ToBt(gravity));
    } else {
      // Without this flag Bullet would give the body the world's gravity again when it is added to
      // the world.
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    b.gravity = falls;
    b.world_gravity = gravity;
  }
  if (force || rb.freeze_rotation != b.freeze_rotation) {
    body.setAngularFactor(rb.freeze_rotation ? 0.0f : 1.0f);
    if (rb.freeze_rotation) body.setAngularVelocity(btVector3(0, 0, 0));
    b.freeze_rotation = rb.freeze_rotation;
  }
}

// Members are ordered by id, so the child indices do not depend on the order in which colliders
// joined. Each index is stored in its member's child_index and must match its position in the
// compound.
void PhysicsSystem::Impl::RebuildCompound(BodySlot& b) {
  if (b.in_world) {
    dynamics.removeRigidBody(b.body.get());
    b.in_world = false;
  }
  // Taken from the end, because Bullet fills a removed child's place with the last one.
  for (int n = b.compound->getNumChildShapes(); n > 0; --n) b.compound->removeChildShapeByIndex(n - 1);
  std::sort(b.members.begin(), b.members.end(), [](const ColliderSlot* x, const ColliderSlot* y) { return x->id < y->id; });
  for (size_t i = 0; i < b.members.size(); ++i) {
    ColliderSlot& m = *b.members[i];
    btTransform local;
    local.setIdentity();
    local.setOrigin(ToBt(m.offset));
    b.compound->addChildShape(local, m.bt_shape.get());
    m.child_index = int(i);
  }
  // Forced, since the inertia depends on the children just added. It runs before addRigidBody
  // because Bullet picks the collision group from the static and kinematic flags at that moment.
  ApplyBodySettings(b, true);
  dynamics.addRigidBody(b.body.get());
  b.in_world = true;
}

// The pose goes to the body, its interpolation state and the motion state alike; one left behind
// could bring the old pose back. The bounds are refreshed at once, so that the broadphase finds
// the body at its new place without a step.
void PhysicsSystem::Impl::Teleport(BodySlot& b) {
  const Transform& t = b.object->transform();
  const btTransform pose = Pose(t.position(), t.rotation());
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.motion->setWorldTransform(pose);
  if (!b.kinematic) b.body->activate(true);
  if (b.in_world) dynamics.updateSingleAabb(b.body.get());
}

void PhysicsSystem::Impl::RefreshBodySettings(BodySlot& b) {
  // A kinematic switch needs the body removed and added again, because Bullet sorts bodies by that
  // flag on adding; other settings can change in place.
  if (b.rigidbody->is_kinematic != b.kinematic) RebuildCompound(b);
  else ApplyBodySettings(b, false);
}

void PhysicsSystem::Impl::FollowBody(BodySlot& b) {
  if (b.wrote_back) return;
  const Transform& t = b.object->transform();
  const glm::vec3 scale = t.lossyScale();
  // The scale is built into the member shapes, so a new one means building each shape again and
  // then the compound.
  if (scale != b.scale) {
    b.scale = scale;
    for (ColliderSlot* m : b.members) {
      m->scale = scale;
      BuildShape(*m, true);
    }
    RebuildCompound(b);
  }
  // A move and back again, or a value written as it was, leaves a resting body resting.
  if (Pose(t.position(), t.rotation()) == b.body->getWorldTransform()) return;
  Teleport(b);
}

void PhysicsSystem::SettleBody(Rigidbody& rigidbody) {
  BodySlot* b = rigidbody.slot_;
  // The syncing flag keeps a call made during this work from starting it again. Dirty colliders
  // and moves are brought in first, so the settings are applied to the body as it then stands.
  if (!b || impl_->syncing) return;
  impl_->syncing = true;
  impl_->RebuildDirty();
  impl_->BringInMoves(false);
  impl_->RefreshBodySettings(*b);
  impl_->syncing = false;
}

void PhysicsSystem::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.slot_) return;
  GameObject& object = rigidbody.gameObject();
  // The ignored Rigidbody keeps a null slot_, so SettleBody and RemoveBody return early for it.
  if (impl_->BodyOn(object)) {
    Log::Warning("A second Rigidbody on \"" + object.name() + "\" is ignored");
    return;
  }
  auto b = std::make_unique<BodySlot>();
  b->rigidbody = &rigidbody;
  b->object = &object;
  b->compound = std::make_unique<btCompoundShape>();
  const btTransform pose = Pose(object.transform().position(), object.transform().rotation());
  b->motion = std::make_unique<btDefaultMotionState>(pose);
  // Mass and inertia of 1 are placeholders; the forced ApplyBodySettings in RebuildCompound
  // replaces them.
  btRigidBody::btRigidBodyConstructionInfo info(1, b->motion.get(), b->compound.get(), btVector3(1, 1, 1));
  // Bullet's own thresholds would put a slowly sliding body to sleep mid-slide.
  info.m_linearSleepingThreshold = 0.05f;
  info.m_angularSleepingThreshold = 0.05f;
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(b.get());
  b->body->setUserIndex(kSlotBody);
  b->body->setDamping(0, 0);
  b->body->setWorldTransform(pose);
  b->body->setInterpolationWorldTransform(pose);
  b->scale = object.transform().lossyScale();
  BodySlot* raw = b.get();
  impl_->records[&object].body = raw;
  rigidbody.slot_ = raw;
  impl_->bodies.push_back(std::move(b));
  impl_->RebuildCompound(*raw);
  // The colliders here become its parts; those below it change family.
  for (Collider* c : object.GetComponentsInChildren<Collider>(true))
    if (c->slot_) impl_->MarkDirty(*c->slot_);
}

void PhysicsSystem::RemoveBody(Rigidbody& rigidbody) {
  BodySlot* b = rigidbody.slot_;
  if (!b) return;
  rigidbody.slot_ = nullptr;
  // Joints go before the body they refer to leaves the world.
  for (auto& j : impl_->joints)
    if (j->a == b || j->b == b) impl_->ReleaseJoint(*j);
  if (b->in_world) impl_->dynamics.removeRigidBody(b->body.get());
  b->in_world = false;
  for (ColliderSlot* m : b->members) {
    // Cleared by hand, because a later Detach would otherwise reach for the body through a pointer
    // to a freed slot.
    m->body = nullptr;
    m->child_index = -1;
    m->built = false;
    impl_->MarkDirty(*m);
  }
  b->members.clear();
  impl_->records[b->object].body = nullptr;
  impl_->DropRecordIfEmpty(*b->object);
  for (Collider* c : b->object->GetComponentsInChildren<Collider>(true))
    if (c->slot_) impl_->MarkDirty(*c->slot_);
  // Frees the slot, so it comes after the last use of b.
  std::erase_if(impl_->bodies, [b](const auto& p) { return p.get() == b; });
}

}  // namespace engine
