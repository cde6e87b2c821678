#pragma once
// The physics system's own records of the colliders, bodies and joints in its world, with the
// Bullet objects inside them. Only the physics sources include this.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ColliderShape.h"

namespace engine {

class Collider;
class FixedJoint;
class GameObject;
class Rigidbody;
struct BodySlot;

// The objects from a collider's object up to its root as last seen, so that a change of parent
// anywhere above it (which may give it another family) is told from a move without looking for
// bodies up the hierarchy.
class ParentChain {
 public:
  void Capture(const GameObject& object);
  bool Matches(const GameObject& object) const;

 private:
  // Most objects sit at most two levels down: those links are kept here, saving a trip to the heap.
  static constexpr size_t kNear = 3;
  const GameObject* near_[kNear] = {};
  std::vector<const GameObject*> far_;
  size_t count_ = 0;
};

// Tells the Bullet objects apart through their user index.
enum : int { kSlotCollider = 1, kSlotBody = 2 };

struct ColliderSlot {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  uint64_t id = 0;  // the collider's creation index: the order of every report

  // What is built now.
  ColliderShape shape;
  glm::vec3 scale{1.0f};
  bool trigger = false;
  bool is_static = false;
  const void* family = nullptr;  // pairs within one family are never reported
  ParentChain parents;           // as the family was found
  glm::vec3 offset{0.0f};  // the shape's origin from the object's, scaled, in the object's turn
  bool built = false;

  std::unique_ptr<btCollisionShape> bt_shape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_data;
  std::vector<float> mesh_vertices;
  std::vector<int> mesh_indices;
  std::vector<float> heights;
  std::unique_ptr<btCollisionObject> standalone;  // when not part of a body
  BodySlot* body = nullptr;                        // when part of one
  int child_index = -1;

  bool dirty = false;            // to be rebuilt before the next step or query
  bool waits_for_frame = false;  // static and moved: followed at the start of the next frame
  size_t index = 0;              // in the system's list of colliders
  ColliderSlot* next_on_object = nullptr;  // the object's other colliders
};

struct BodySlot {
  Rigidbody* rigidbody = nullptr;
  GameObject* object = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderSlot*> members;  // compound child i is members[i]
  glm::vec3 scale{1.0f};
  bool in_world = false;
  bool wrote_back = false;  // its pose went to its object in this step, so its object's move is its own

  // Settings as applied.
  float mass = -1;
  bool kinematic = false;
  bool gravity = true;
  bool freeze_rotation = false;
  glm::vec3 world_gravity{0.0f};
  glm::vec3 velocity_before{0.0f};  // at the start of the last step, for collision reports

  bool has_move_position = false;
  bool has_move_rotation = false;
  glm::vec3 move_position{0.0f};
  glm::quat move_rotation{1, 0, 0, 0};
};

struct JointSlot {
  FixedJoint* joint = nullptr;
  std::unique_ptr<btFixedConstraint> constraint;
  BodySlot* a = nullptr;
  BodySlot* b = nullptr;              // nullptr when held to the world
  const Rigidbody* connected = nullptr;  // as it was when the joint took hold
  bool warned = false;
};

// The collider record behind a Bullet object; of a body, that of its compound child `child` (or its
// first part when `child` is none of them).
inline ColliderSlot* SlotFor(const btCollisionObject* object, int child) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kSlotCollider) return static_cast<ColliderSlot*>(object->getUserPointer());
  if (object->getUserIndex() == kSlotBody) {
    auto* body = static_cast<BodySlot*>(object->getUserPointer());
    if (body->members.empty()) return nullptr;
    if (child >= 0 && child < int(body->members.size())) return body->members[size_t(child)];
    return body->members[0];
  }
  return nullptr;
}

}  // namespace engine
