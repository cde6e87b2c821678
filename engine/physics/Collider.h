#pragma once
// The base of every collider: a shape on a scene object that queries hit and bodies collide with.
// Its layer is its object's layer. A disabled collider, or one whose object is inactive, is out of
// the physics world altogether: queries miss it and any trigger it was inside reports an exit.
//
// Colliders on the same object as an enabled Rigidbody form that body's shape (triggers excepted:
// a trigger always follows its object on its own). Every other collider follows its object's
// transform. Nothing is looked for: the physics world is told what changed and brings it in before
// the next physics step or query, whatever layers the query asks for, so a query costs the same
// however many colliders move elsewhere:
//   - a move of the object or of anything above it (Transform's setters, a change of parent) or of
//     its static flag, through the world's list of moved objects (World::TakeMoved). Static
//     objects (GameObject::isStatic) that moved are brought in once a frame, at its start, so a
//     static object moved in code is seen from the next frame on. Mark scenery static.
//   - a change of the collider's shape or trigger flag, through its setters (and SetMesh,
//     SetHeights), rebuilt before the next step or query, static or not.
// A layer changed in code counts at once.
//
// Trigger and collision hooks (Component::OnTriggerEnter/Exit, OnCollisionEnter) go to every
// component of the collider's object (disabled ones too), and of its rigid body's object when that
// is another one.
// A pair is reported when at least one side is a trigger and not both objects are static, and never
// between colliders of the same body, or of the same object tree when neither has a body.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Rigidbody;
struct ColliderSlot;

class Collider : public Component {
 public:
  // Only reports overlaps; bodies pass through it.
  bool isTrigger() const { return is_trigger_; }
  void SetTrigger(bool trigger) { SetShapeField(is_trigger_, trigger); }

  // World-space box around the shape, computed from the shape (also while disabled).
  virtual Aabb bounds() const;
  // The point of the shape nearest to `position`; the position itself when it is inside.
  // Meshes and heightfields answer with their bounds.
  virtual glm::vec3 ClosestPoint(const glm::vec3& position) const;
  // The Rigidbody on this object or the nearest one above it; nullptr for none.
  Rigidbody* attachedRigidbody() const;
  // In the physics world now: enabled, on an active object.
  bool inWorld() const { return slot_ != nullptr; }

  virtual ColliderShape shape() const = 0;
  // The surface as world-space triangles (front faces counter-clockwise seen from outside), appended
  // to the lists; used to bake navigation.
  virtual void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const = 0;

  void OnEnable() final;
  void OnDisable() final;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("is_trigger", &Collider::is_trigger_);
  }

 protected:
  // The shape's box in the object's local space (before scale); bounds() transforms its corners.
  virtual Aabb LocalBounds() const = 0;
  // Tells the physics world to rebuild the shape before its next step or query.
  void ShapeDataChanged();
  // The setters of the fields that make the shape: a new value rebuilds it.
  template <class V>
  void SetShapeField(V& field, const V& value) {
    if (field == value) return;
    field = value;
    ShapeDataChanged();
  }
  // Appends the local box's corners through the object's transform (boxes, meshes, heightfields).
  static void AppendBoxTriangles(const glm::mat4& to_world, const glm::vec3& local_min, const glm::vec3& local_max,
                                 std::vector<glm::vec3>& vertices, std::vector<int>& indices);

 private:
  friend class PhysicsSystem;
  bool is_trigger_ = false;
  ColliderSlot* slot_ = nullptr;  // the physics system's record while in the world
};

}  // namespace engine
