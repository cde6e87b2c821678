#pragma once
// Position, rotation and scale of a scene object relative to its parent.
//
// Every change goes through a setter (the local ones, the world-space ones, a change of parent),
// so changes are pushed rather than looked for:
//   - the world placement is cached and marked stale by a change, for this object and every object
//     under it; a read rebuilds a stale placement (the parent's first) and otherwise costs a flag.
//     Setting a value equal to the current one changes nothing and marks nothing.
//   - the object, and every object under it, is listed once in its world's list of moved objects
//     (World::TakeMoved), so whoever follows placements (physics) visits what moved instead of
//     everything (a change stamp per transform would still have to be read on every one). Each
//     transform keeps the round of the list it was last listed in; a new round starts when the
//     list is taken.
// The marking walk down the children stops at an object already stale and listed in this round:
// everything under it is too, since a read of any object also rebuilds its ancestors and a new or
// re-parented child is marked on arrival.
// Conventions: y is up, +z is forward, +x is right (a left-handed frame). Euler angles are in
// degrees, x pitch (positive looks down), y yaw (positive turns right), z roll, applied roll, then
// pitch, then yaw. Reading Euler angles gives each in [0, 360).
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Relative to the parent (to the world for a root object).
  const glm::vec3& localPosition() const { return local_position_; }
  void SetLocalPosition(const glm::vec3& position);
  const glm::quat& localRotation() const { return local_rotation_; }
  void SetLocalRotation(const glm::quat& rotation);
  const glm::vec3& localScale() const { return local_scale_; }
  void SetLocalScale(const glm::vec3& scale);

  glm::vec3 position() const { return Placement().position; }
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const { return Placement().rotation; }
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  glm::vec3 localEulerAngles() const { return EulerFromQuat(local_rotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  glm::vec3 lossyScale() const { return Placement().lossy_scale; }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  // Turns the object so that forward points along `direction` (ignored when zero).
  void SetForward(const glm::vec3& direction);
  void LookAt(const glm::vec3& world_target);

  glm::mat4 localToWorldMatrix() const { return Placement().local_to_world; }
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

  void Translate(const glm::vec3& world_delta) { SetPosition(position() + world_delta); }
  void Rotate(const glm::vec3& euler_degrees) { SetLocalRotation(local_rotation_ * QuatFromEuler(euler_degrees)); }

 private:
  friend class GameObject;
  friend class World;
  // What a read returns first, then the matrices.
  struct WorldPlacement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lossy_scale{1.0f};
    bool has_inverse = false;
    glm::mat4 local_to_world{1.0f};
    glm::mat4 world_to_local{1.0f};
  };
  const WorldPlacement& Placement() const {
    if (stale_) Rebuild();
    return placement_;
  }
  void Rebuild() const;
  // Marks this placement and those below it stale, and lists them as moved.
  void Changed();
  // Called by whatever changes the owner's parent.
  void ParentChanged() { Changed(); }

  GameObject& owner_;
  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale_{1.0f};
  uint64_t listed_round_ = 0;  // the round of the world's moved list this was last listed in
  mutable bool stale_ = true;
  mutable WorldPlacement placement_;
};

}  // namespace engine
