/*
 * Ties an object to a hand with a joint made on grab and destroyed on release, and switches the
 * body's drags between held and free values. Grab and Release share joint_, which refers to the
 * current joint or to nothing.
 */
#include "house/DraggableItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"

ENGINE_REGISTER_TYPE(DraggableItem, "DraggableItem");

void DraggableItem::OnCreate() {
  if (!rb) rb.Reset(GetComponent<engine::Rigidbody>());
  collider_.Reset(GetComponent<engine::Collider>());
}

void DraggableItem::Grab(engine::GameObject& hand) {
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  isGrabbed = true;
  if (engine::Collider* c = collider_.get()) c->SetTrigger(false);
  engine::Rigidbody* holder = nullptr;
  // Climbs from the hand through its parents and stops at the first body. If there is none, holder
  // stays null and the joint is given no connected body.
  for (engine::GameObject* o = &hand; o && !holder; o = o->parent()) holder = o->GetComponent<engine::Rigidbody>();
  // A second Grab without a Release between would otherwise leave two joints on the object.
  if (engine::FixedJoint* old = joint_.get()) gameObject().world().Destroy(old);
  auto* joint = gameObject().AddComponent<engine::FixedJoint>();
  joint->connected_body.Reset(holder);
  joint->anchor = transform().InverseTransformPoint(hand.transform().position());
  joint_.Reset(joint);
  body->drag = kHeldDrag;
  body->angular_drag = kHeldAngularDrag;
}

void DraggableItem::Release() {
  isGrabbed = false;
  if (engine::Collider* c = collider_.get()) c->SetTrigger(false);
  if (engine::FixedJoint* joint = joint_.get()) {
    // Off at once, so an impulse that follows meets a free body.
    joint->SetEnabled(false);
    gameObject().world().Destroy(joint);
  }
  joint_.Reset();
  if (engine::Rigidbody* body = rb.get()) {
    body->drag = 0;
    body->angular_drag = kFreeAngularDrag;
  }
}
