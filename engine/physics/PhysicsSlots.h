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

// An object's local transforms up to the root as last seen, so that a move is noticed without
// building matrices.
class PoseStamp {
 public:
  void Capture(const GameObject& object);
  bool Matches(const GameObject& object) const;

 private:
  struct Link {
    const GameObject* object;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  // Most objects sit at most one level down: those links are kept here, saving a trip to the heap.
  static constexpr size_t kNear = 2;
  Link near_[kNear];
  std::vector<Link> far_;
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
  PoseStamp pose;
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

  bool dirty = false;
  bool in_static_group = false;
  size_t group_index = 0;
  int bucket_layer = -1;  // LayerBuckets: non-static ones by their object's layer
  size_t bucket_index = 0;
};

struct BodySlot {
  Rigidbody* rigidbody = nullptr;
  GameObject* object = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderSlot*> members;  // compound child i is members[i]
  PoseStamp pose;
  glm::vec3 scale{1.0f};
  bool in_world = false;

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

  int bucket_layer = -1;  // LayerBuckets: by its object's layer
  size_t bucket_index = 0;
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
