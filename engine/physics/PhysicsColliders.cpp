/*
 * Puts colliders into the Bullet world, keeps them in step with their objects and takes them out.
 * AddCollider just makes a record and marks it dirty; Attach later builds the shape and makes it
 * either a part of the body on the same object or a standalone collision object. Follow then
 * compares the record with the scene and moves the object or rebuilds it. RemoveCollider undoes
 * all of this and reports the trigger exits last.
 */
#include "engine/physics/PhysicsWorldState.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsShapes.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The record goes once its object has neither colliders nor a body.
void PhysicsSystem::Impl::DropRecordIfEmpty(const GameObject& object) {
  auto it = records.find(&object);
  if (it != records.end() && !it->second.colliders && !it->second.body) records.erase(it);
}

// An address compared for equality: the PairFilter refuses pairs of one family, so colliders under
// one body, or under one root without a body, do not meet.
const void* PhysicsSystem::Impl::FamilyOf(const Collider& c) {
  if (Rigidbody* body = c.attachedRigidbody()) return body;
  return c.gameObject().root();
}

btTransform PhysicsSystem::Impl::StandalonePose(const ColliderSlot& s) const {
  const Transform& t = s.object->transform();
  const glm::quat r = t.rotation();
  // The offset turns with the object: (1, 0, 0) under a quarter turn about +y adds (0, 0, -1) to
  // the position.
  return Pose(t.position() + r * s.offset, r);
}

void PhysicsSystem::Impl::Attach(ColliderSlot& s) {
  Collider& c = *s.collider;
  GameObject& o = *s.object;
  s.trigger = c.isTrigger();
  s.shape = c.shape();
  s.is_static = o.isStatic();
  s.scale = o.transform().lossyScale();
  s.family = FamilyOf(c);
  s.parents.Capture(o);
  // A trigger stays standalone even on a body's object, as the no-contact flag below applies to a
  // whole Bullet object.
  BodySlot* body = s.trigger ? nullptr : BodyOn(o);
  BuildShape(s, body != nullptr);
  if (body) {
    s.body = body;
    body->members.push_back(&s);
    RebuildCompound(*body);
  } else {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.bt_shape.get());
    // Set before the object is added, because the pair filter reads the slot through them.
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
  // Released last: the standalone object and the compound both point to this shape until the steps
  // above let go of it.
  s.bt_shape.reset();
  s.mesh_data.reset();
  s.built = false;
}

void PhysicsSystem::Impl::Rebuild(ColliderSlot& s) {
  Detach(s);
  Attach(s);
}

void PhysicsSystem::Impl::Follow(ColliderSlot& s) {
  const GameObject& o = *s.object;
  if (!s.built || o.isStatic() != s.is_static) {
    Rebuild(s);
    return;
  }
  if (s.body) return;  // a body's part moves with the body
  if (!s.parents.Matches(o)) {
    if (FamilyOf(*s.collider) != s.family) {
      Rebuild(s);
      return;
    }
    // A new parent within the same family needs no rebuild, just a fresh capture to compare with.
    s.parents.Capture(o);
  }
  if (o.transform().lossyScale() != s.scale) {
    Rebuild(s);
    return;
  }
  const btTransform pose = StandalonePose(s);
  if (pose == s.standalone->getWorldTransform()) return;
  s.standalone->setWorldTransform(pose);
  dynamics.updateSingleAabb(s.standalone.get());
}

void PhysicsSystem::AddCollider(Collider& collider) {
  if (collider.slot_) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &collider;
  slot->object = &collider.gameObject();
  slot->id = collider.creationIndex();
  collider.slot_ = slot.get();
  // A reference to the head of the object's list, so the new record is linked in at the front.
  ColliderSlot*& first = impl_->records[slot->object].colliders;
  slot->next_on_object = first;
  first = slot.get();
  impl_->MarkDirty(*slot);
  slot->index = impl_->colliders.size();
  impl_->colliders.push_back(std::move(slot));
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
  ColliderSlot* s = collider.slot_;
  if (!s) return;
  collider.slot_ = nullptr;
  impl_->Detach(*s);
  if (s->dirty) std::erase(impl_->dirty, s);
  if (s->waits_for_frame) std::erase(impl_->waiting_for_frame, s);
  // Collected now but reported at the end, when the handlers they call find the records already
  // consistent.
  const std::vector<Impl::TriggerPair> exits = impl_->DropPairs(s->id);
  for (ColliderSlot** link = &impl_->records[s->object].colliders; *link; link = &(*link)->next_on_object)
    if (*link == s) {
      *link = s->next_on_object;
      break;
    }
  impl_->DropRecordIfEmpty(*s->object);
  auto& all = impl_->colliders;
  const size_t index = s->index;
  // The last record fills the gap: removing index 1 of 4 moves record 3 to index 1 and corrects
  // its stored index.
  if (index + 1 != all.size()) {
    std::swap(all[index], all.back());
    all[index]->index = index;
  }
  all.pop_back();  // frees the record
  for (const auto& pair : exits) Impl::ReportTrigger(pair, false);
}

void PhysicsSystem::ColliderChanged(Collider& collider) {
  if (collider.slot_) impl_->MarkDirty(*collider.slot_);
}

}  // namespace engine
