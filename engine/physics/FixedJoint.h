#pragma once
// Holds this object's Rigidbody fast to `connected_body` (or to its place in the world when that is
// empty, or once it is destroyed), keeping the offset and turn between them that they had when the
// joint took hold. `anchor` is the joint's point in this object's local space. The joint takes hold
// at the next physics step or query after it is enabled, so fields set right after AddComponent
// count; it waits (logged once) while this object has no enabled Rigidbody or the connected body is
// disabled. Bodies joined by it do not collide with each other.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct JointSlot;

class FixedJoint : public Component {
 public:
  Ref<Rigidbody> connected_body;
  glm::vec3 anchor{0.0f};

  // Held by the physics world right now.
  bool holding() const;

  void OnEnable() final;
  void OnDisable() final;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("connected_body", &FixedJoint::connected_body);
    t.Field("anchor", &FixedJoint::anchor);
  }

 private:
  friend class PhysicsSystem;
  JointSlot* slot_ = nullptr;
};

}  // namespace engine
