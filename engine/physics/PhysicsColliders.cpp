#include "engine/physics/PhysicsWorldState.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsShapes.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void PhysicsSystem::Impl::Insert(std::unique_ptr<ColliderSlot> slot, bool is_static) {
  auto& group = is_static ? static_group : moving_group;
  slot->in_static_group = is_static;
  slot->group_index = group.size();
  if (!is_static) moving_by_layer.Place(*slot, slot->object->layer());
  group.push_back(std::move(slot));
}

std::unique_ptr<ColliderSlot> PhysicsSystem::Impl::Take(ColliderSlot& s) {
  auto& group = GroupOf(s);
  const size_t index = s.group_index;
  moving_by_layer.Remove(s);
  std::unique_ptr<ColliderSlot> out = std::move(group[index]);
  if (index + 1 != group.size()) {
    group[index] = std::move(group.back());
    group[index]->group_index = index;
  }
  group.pop_back();
  return out;
}

void PhysicsSystem::Impl::PlaceInGroup(ColliderSlot& s, bool is_static) {
  if (s.in_static_group == is_static) return;
  Insert(Take(s), is_static);
}

const void* PhysicsSystem::Impl::FamilyOf(const Collider& c) {
  if (Rigidbody* body = c.attachedRigidbody()) return body;
  return c.gameObject().root();
}

btTransform PhysicsSystem::Impl::StandalonePose(const ColliderSlot& s) const {
  const Transform& t = s.object->transform();
  const glm::quat r = t.rotation();
  return Pose(t.position() + r * s.offset, r);
}

void PhysicsSystem::Impl::Attach(ColliderSlot& s) {
  Collider& c = *s.collider;
  GameObject& o = *s.object;
  s.trigger = c.is_trigger;
  s.shape = c.shape();
  s.is_static = o.isStatic();
  s.scale = o.transform().lossyScale();
  s.pose.Capture(o);
  s.family = FamilyOf(c);
  PlaceInGroup(s, s.is_static);
  BodySlot* body = s.trigger ? nullptr : BodyOn(o);
  BuildShape(s, body != nullptr);
  if (body) {
    s.body = body;
    body->members.push_back(&s);
    RebuildCompound(*body);
  } else {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.bt_shape.get());
    object->setUserPointer(&s);
    object->setUserIndex(kSlotCollider);
    int flags = s.is_static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->forceActivationState(s.is_static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    object->setWorldTransform(StandalonePose(s));
    dynamics.addCollisionObject(object.get());
    s.standalone = std::move(object);
  }
  s.built = true;
}

void PhysicsSystem::Impl::Detach(ColliderSlot& s) {
  if (s.standalone) {
    dynamics.removeCollisionObject(s.standalone.get());
    s.standalone.reset();
  }
  if (BodySlot* body = s.body) {
    std::erase(body->members, &s);
    s.body = nullptr;
    s.child_index = -1;
    RebuildCompound(*body);
  }
  s.bt_shape.reset();
  s.mesh_data.reset();
  s.built = false;
}

void PhysicsSystem::Impl::Rebuild(ColliderSlot& s) {
  Detach(s);
  Attach(s);
}

void PhysicsSystem::Impl::Check(ColliderSlot& s) {
  if (!s.built) {
    Rebuild(s);
    return;
  }
  const Collider& c = *s.collider;
  const GameObject& o = *s.object;
  if (c.is_trigger != s.trigger || o.isStatic() != s.is_static || !(c.shape() == s.shape)) {
    Rebuild(s);
    return;
  }
  if (s.body || s.pose.Matches(o)) return;  // a body's part moves with the body
  if (o.transform().lossyScale() != s.scale || FamilyOf(c) != s.family) {
    Rebuild(s);
    return;
  }
  s.standalone->setWorldTransform(StandalonePose(s));
  dynamics.updateSingleAabb(s.standalone.get());
  s.pose.Capture(o);
}

void PhysicsSystem::Impl::CheckAndPlace(ColliderSlot& s) {
  Check(s);
  if (!s.in_static_group) moving_by_layer.Place(s, s.object->layer());
}

void PhysicsSystem::Impl::CheckGroup(std::vector<std::unique_ptr<ColliderSlot>>& group) {
  for (size_t i = 0; i < group.size();) {
    ColliderSlot* s = group[i].get();
    CheckAndPlace(*s);
    // A slot that changed group left another one in its place, still to be looked at.
    if (i < group.size() && group[i].get() == s) ++i;
  }
}

// Beside Check, so that a query's walk over many movers stays one loop without a call per collider.
void PhysicsSystem::Impl::CheckLayer(int layer) {
  auto& colliders = moving_by_layer[layer];
  for (size_t i = 0; i < colliders.size();) {
    ColliderSlot* s = colliders[i];
    CheckAndPlace(*s);
    // One that left the bucket left another one in its place, still to be looked at.
    if (i < colliders.size() && colliders[i] == s) ++i;
  }
}

void PhysicsSystem::AddCollider(Collider& collider) {
  if (collider.slot_) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &collider;
  slot->object = &collider.gameObject();
  slot->id = collider.creationIndex();
  collider.slot_ = slot.get();
  impl_->MarkDirty(*slot);
  impl_->Insert(std::move(slot), collider.gameObject().isStatic());
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
  ColliderSlot* s = collider.slot_;
  if (!s) return;
  collider.slot_ = nullptr;
  impl_->Detach(*s);
  if (s->dirty) std::erase(impl_->dirty, s);
  const std::vector<Impl::TriggerPair> exits = impl_->DropPairs(s->id);
  impl_->Take(*s);  // frees the record
  for (const auto& pair : exits) Impl::ReportTrigger(pair, false);
}

void PhysicsSystem::ColliderChanged(Collider& collider) {
  if (collider.slot_) impl_->MarkDirty(*collider.slot_);
}

}  // namespace engine
