#pragma once
// An object the player can pick up and throw. Grabbing holds it to the hand with a fixed joint
// (anchored at the hand's place in the object's space) under heavy drag so it trails calmly;
// releasing removes the joint and gives the object its free drags back.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class FixedJoint;
class GameObject;
class Rigidbody;
}  // namespace engine

class DraggableItem : public engine::Component {
 public:
  static constexpr float kHeldDrag = 20;
  static constexpr float kHeldAngularDrag = 50;
  static constexpr float kFreeAngularDrag = 0.05f;

  bool isGrabbed = false;
  engine::Ref<engine::Rigidbody> rb;  // its body; taken from its object when unset

  // Holds it to the nearest body on `hand` or the hand's parents; nothing without a body of its own.
  void Grab(engine::GameObject& hand);
  void Release();

  void OnCreate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("isGrabbed", &DraggableItem::isGrabbed);
    t.Field("rb", &DraggableItem::rb);
  }

 private:
  engine::Ref<engine::Collider> collider_;
  engine::Ref<engine::FixedJoint> joint_;
};
