/*
 * Keeps the Bullet world in step with the scene and advances it. Sync rebuilds dirty colliders
 * first, then brings in moved objects, body settings and joints, in that order. Step runs a Sync,
 * simulates, writes poses back to the objects, lets whatever hangs under them follow, and reports
 * contacts last. The `syncing` flag keeps a sync from starting inside another.
 */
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

// Initialized at program start, which registers the factory before any code asks for it by name.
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
  // Joints go first, since their constraints refer to the bodies. The components' slot_ pointers
  // are cleared because the records they point to die with this object.
  for (auto& j : joints) ReleaseJoint(*j);
  for (auto& s : colliders) {
    s->collider->slot_ = nullptr;
    if (s->standalone) dynamics.removeCollisionObject(s->standalone.get());
  }
  for (auto& b : bodies) {
    b->rigidbody->slot_ = nullptr;
    if (b->in_world) dynamics.removeRigidBody(b->body.get());
  }
}

void PhysicsSystem::Impl::RebuildDirty() {
  // The list is taken away before the walk, so a collider marked dirty during a Rebuild goes into
  // a fresh list and does not disturb this loop.
  auto pending = std::move(dirty);
  dirty.clear();
  for (ColliderSlot* s : pending) {
    s->dirty = false;
    Rebuild(*s);
  }
}

void PhysicsSystem::Impl::BringInMoves(bool frame) {
  world.TakeMoved(moved);
  for (GameObject* o : moved) {
    if (o->IsReleased()) continue;
    auto it = records.find(o);
    if (it == records.end()) continue;
    if (BodySlot* b = it->second.body) FollowBody(*b);
    for (ColliderSlot* s = it->second.colliders; s; s = s->next_on_object) {
      // Both flags are asked: when the object has stopped being static, its collider is followed
      // at once instead of waiting for the frame.
      if (s->is_static && o->isStatic() && !frame) {
        if (!s->waits_for_frame) {
          s->waits_for_frame = true;
          waiting_for_frame.push_back(s);
        }
        continue;
      }
      Follow(*s);
    }
  }
  if (!frame) return;
  for (ColliderSlot* s : waiting_for_frame) {
    s->waits_for_frame = false;
    Follow(*s);
  }
  waiting_for_frame.clear();
}

void PhysicsSystem::Impl::SyncForQuery() {
  if (syncing) return;
  syncing = true;
  RebuildDirty();
  BringInMoves(false);
  syncing = false;
}

void PhysicsSystem::Impl::Sync(bool frame) {
  if (syncing) return;
  syncing = true;
  RebuildDirty();
  BringInMoves(frame);
  for (auto& b : bodies) RefreshBodySettings(*b);
  for (auto& j : joints) RefreshJoint(*j);
  syncing = false;
}

void PhysicsSystem::Impl::Step(float dt) {
  Sync(false);
  for (auto& b : bodies) {
    if (!b->in_world) continue;
    btRigidBody& body = *b->body;
    // Taken before drag and before the solver changes the velocity.
    b->velocity_before = ToGlm(body.getLinearVelocity());
    if (!b->kinematic) {
      if (!body.isActive()) continue;
      const float drag = std::max(std::isfinite(b->rigidbody->drag) ? b->rigidbody->drag : 0.0f, 0.0f);
      const float angular = std::max(std::isfinite(b->rigidbody->angular_drag) ? b->rigidbody->angular_drag : 0.0f, 0.0f);
      // Dividing slows the body without ever turning it round, however large the drag: at drag 2
      // and dt 0.5 a speed of 10 becomes 5.
      body.setLinearVelocity(body.getLinearVelocity() / (1.0f + drag * dt));
      body.setAngularVelocity(body.getAngularVelocity() / (1.0f + angular * dt));
    } else if (b->has_move_position || b->has_move_rotation) {
      btTransform target = body.getWorldTransform();
      if (b->has_move_position) target.setOrigin(ToBt(b->move_position));
      if (b->has_move_rotation) target.setRotation(ToBt(glm::normalize(b->move_rotation)));
      b->motion->setWorldTransform(target);  // Bullet moves it there during the step, with a velocity
    }
  }
  // With 0 substeps Bullet advances by exactly dt in one go, instead of cutting time into fixed
  // steps of its own.
  dynamics.stepSimulation(dt, 0);
  for (auto& b : bodies) {
    if (!b->in_world) continue;
    btRigidBody& body = *b->body;
    const bool moved_kinematic = b->kinematic && (b->has_move_position || b->has_move_rotation);
    // A requested move lasts for one step; moved_kinematic is read first because this clears the
    // flags.
    b->has_move_position = b->has_move_rotation = false;
    // Only poses that may have changed are written: kinematic bodies that were asked to move, and
    // dynamic bodies that are awake.
    if (b->kinematic ? !moved_kinematic : !body.isActive()) continue;
    const btTransform& pose = body.getWorldTransform();
    Transform& t = b->object->transform();
    b->wrote_back = true;
    t.SetPosition(ToGlm(pose.getOrigin()));
    t.SetRotation(ToGlm(pose.getRotation()));
  }
  // What hangs under the bodies (triggers of their own, other bodies) follows them now; the bodies
  // stay where Bullet put them. Nothing else moved since the step began.
  syncing = true;
  BringInMoves(false);
  syncing = false;
  for (auto& b : bodies) b->wrote_back = false;
  // Comes after `syncing` is cleared, so a query made from a report can bring in moves again.
  ProcessContacts();
}

PhysicsSystem::PhysicsSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::BeginFrame() { impl_->Sync(true); }

void PhysicsSystem::FixedStep(float dt) {
  // Zero, negative and NaN times do nothing.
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

// Unlike the sync before a query, this also applies body settings and refreshes joints.
void PhysicsSystem::SyncTransforms(bool include_static) { impl_->Sync(include_static); }

size_t PhysicsSystem::colliderCount() const { return impl_->colliders.size(); }

size_t PhysicsSystem::bodyCount() const { return impl_->bodies.size(); }

}  // namespace engine
