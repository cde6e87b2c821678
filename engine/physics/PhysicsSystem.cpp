#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorldState.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

const bool registered =
    World::RegisterSystemFactory([](World& world) { return std::make_unique<PhysicsSystem>(world); });

}  // namespace

PhysicsSystem::Impl::Impl(World& w) : world(w) {
  dynamics.setGravity(ToBt(gravity));
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
  // Only moving objects have their boxes refreshed each step; the rest are refreshed when moved.
  dynamics.setForceUpdateAllAabbs(false);
}

PhysicsSystem::Impl::~Impl() {
  for (auto& j : joints) ReleaseJoint(*j);
  for (auto* group : {&static_group, &moving_group})
    for (auto& s : *group) {
      s->collider->slot_ = nullptr;
      if (s->standalone) dynamics.removeCollisionObject(s->standalone.get());
    }
  for (auto& b : bodies) {
    b->rigidbody->slot_ = nullptr;
    if (b->in_world) dynamics.removeRigidBody(b->body.get());
  }
}

void PhysicsSystem::Impl::RebuildDirty() {
  auto pending = std::move(dirty);
  dirty.clear();
  for (ColliderSlot* s : pending) {
    s->dirty = false;
    Rebuild(*s);
  }
}

void PhysicsSystem::Impl::Sync(bool include_static) {
  if (syncing) return;
  syncing = true;
  RebuildDirty();
  CheckGroup(moving_group);
  if (include_static) CheckGroup(static_group);
  for (auto& b : bodies) RefreshBody(*b);
  for (auto& j : joints) RefreshJoint(*j);
  syncing = false;
}

void PhysicsSystem::Impl::Step(float dt) {
  Sync(false);
  for (auto& b : bodies) {
    if (!b->in_world) continue;
    btRigidBody& body = *b->body;
    b->velocity_before = ToGlm(body.getLinearVelocity());
    if (!b->kinematic) {
      if (!body.isActive()) continue;
      const float drag = std::max(std::isfinite(b->rigidbody->drag) ? b->rigidbody->drag : 0.0f, 0.0f);
      const float angular = std::max(std::isfinite(b->rigidbody->angular_drag) ? b->rigidbody->angular_drag : 0.0f, 0.0f);
      body.setLinearVelocity(body.getLinearVelocity() / (1.0f + drag * dt));
      body.setAngularVelocity(body.getAngularVelocity() / (1.0f + angular * dt));
    } else if (b->has_move_position || b->has_move_rotation) {
      btTransform target = body.getWorldTransform();
      if (b->has_move_position) target.setOrigin(ToBt(b->move_position));
      if (b->has_move_rotation) target.setRotation(ToBt(glm::normalize(b->move_rotation)));
      b->motion->setWorldTransform(target);  // Bullet moves it there during the step, with a velocity
    }
  }
  dynamics.stepSimulation(dt, 0);
  for (auto& b : bodies) {
    if (!b->in_world) continue;
    btRigidBody& body = *b->body;
    const bool moved_kinematic = b->kinematic && (b->has_move_position || b->has_move_rotation);
    b->has_move_position = b->has_move_rotation = false;
    if (b->kinematic ? !moved_kinematic : !body.isActive()) continue;
    const btTransform& pose = body.getWorldTransform();
    Transform& t = b->object->transform();
    t.SetPosition(ToGlm(pose.getOrigin()));
    t.SetRotation(ToGlm(pose.getRotation()));
    b->pose.Capture(*b->object);
  }
  ProcessContacts();
}

PhysicsSystem::PhysicsSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::BeginFrame() { impl_->Sync(true); }

void PhysicsSystem::FixedStep(float dt) {
  if (dt > 0) impl_->Step(dt);
}

void PhysicsSystem::ComponentRemoved(Component& component) {
  // The disable step has normally taken everything out already.
  if (auto* c = dynamic_cast<Collider*>(&component)) RemoveCollider(*c);
  else if (auto* b = dynamic_cast<Rigidbody*>(&component)) RemoveBody(*b);
  else if (auto* j = dynamic_cast<FixedJoint*>(&component)) RemoveJoint(*j);
}

glm::vec3 PhysicsSystem::gravity() const { return impl_->gravity; }

void PhysicsSystem::SetGravity(const glm::vec3& gravity) {
  impl_->gravity = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
}

void PhysicsSystem::SyncTransforms(bool include_static) { impl_->Sync(include_static); }

size_t PhysicsSystem::colliderCount() const { return impl_->static_group.size() + impl_->moving_group.size(); }

size_t PhysicsSystem::bodyCount() const { return impl_->bodies.size(); }

}  // namespace engine
