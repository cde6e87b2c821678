#pragma once
// What a PhysicsSystem holds: the Bullet world, its records of the colliders, bodies and joints in
// it, and the trigger and collision pairs standing. Only the physics system's own sources include
// this; each defines the part of one concept:
//   PhysicsColliders.cpp  collider records: into and out of the world, following their objects
//   PhysicsShapes.cpp     Bullet shapes from collider shapes (PhysicsShapes.h)
//   PhysicsBodies.cpp     rigid bodies: their parts, settings and poses
//   PhysicsJoints.cpp     fixed joints taking and letting go their hold
//   PhysicsContacts.cpp   which pairs are looked at, and the trigger and collision reports
//   PhysicsQueries.cpp    rays, sweeps and overlaps, with the moves they look for first
//   PhysicsSystem.cpp     the world itself, keeping up with the scene, and the step
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerBuckets.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

class GameObject;
class World;
struct QueryFilter;

// Two colliders by their ids, the lower first.
using PairKey = std::pair<uint64_t, uint64_t>;

inline PairKey KeyOf(const ColliderSlot& a, const ColliderSlot& b) {
  return a.id < b.id ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
}

// Which pairs the narrow phase looks at: trigger pairs unless both sides are static, solid pairs
// with a dynamic body in them, never two parts of one family.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsSystem::Impl {
  struct TriggerPair {
    Ref<Collider> a, b;  // a has the lower id
  };

  explicit Impl(World& w);
  ~Impl();

  World& world;
  PairFilter filter;  // before the Bullet world, which keeps a pointer to it
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  // Colliders by how often their objects are looked at: static ones once a frame.
  std::vector<std::unique_ptr<ColliderSlot>> static_group, moving_group;
  // The moving ones and the bodies again, by layer: a query looks for moves on its own layers only.
  LayerBuckets<ColliderSlot> moving_by_layer;
  LayerBuckets<BodySlot> bodies_by_layer;
  std::vector<ColliderSlot*> dirty;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::unordered_map<const GameObject*, BodySlot*> body_by_object;
  std::vector<std::unique_ptr<JointSlot>> joints;
  std::map<PairKey, TriggerPair> trigger_pairs;
  std::set<PairKey> contact_pairs;
  bool syncing = false;

  // ------------------------------------------------ collider records (PhysicsColliders.cpp)

  std::vector<std::unique_ptr<ColliderSlot>>& GroupOf(const ColliderSlot& s) {
    return s.in_static_group ? static_group : moving_group;
  }
  void Insert(std::unique_ptr<ColliderSlot> slot, bool is_static);
  std::unique_ptr<ColliderSlot> Take(ColliderSlot& s);
  void PlaceInGroup(ColliderSlot& s, bool is_static);
  void MarkDirty(ColliderSlot& s) {
    if (s.dirty) return;
    s.dirty = true;
    dirty.push_back(&s);
  }
  static const void* FamilyOf(const Collider& c);
  btTransform StandalonePose(const ColliderSlot& s) const;
  // Into the world as its collider and object are now: alone, or as a part of its object's body.
  void Attach(ColliderSlot& s);
  void Detach(ColliderSlot& s);
  void Rebuild(ColliderSlot& s);
  // Looks for changes on a collider that is in place; rebuilds or moves it as needed.
  void Check(ColliderSlot& s);
  // Check, then the slot's layer bucket follows its object's layer.
  void CheckAndPlace(ColliderSlot& s);
  void CheckGroup(std::vector<std::unique_ptr<ColliderSlot>>& group);
  // CheckAndPlace for the moving colliders on `layer`, as a query asking for it needs.
  void CheckLayer(int layer);

  // ------------------------------------------------ bodies (PhysicsBodies.cpp)

  BodySlot* BodyOn(const GameObject& object) const {
    auto it = body_by_object.find(&object);
    return it == body_by_object.end() ? nullptr : it->second;
  }
  void ApplyBodySettings(BodySlot& b, bool force);
  // Re-enters the body with its current parts (Bullet wants a body out of the world while its
  // shape or its kind changes).
  void RebuildCompound(BodySlot& b);
  void Teleport(BodySlot& b);
  void RefreshBody(BodySlot& b);

  // ------------------------------------------------ joints (PhysicsJoints.cpp)

  void ReleaseJoint(JointSlot& j);
  void RefreshJoint(JointSlot& j);

  // ------------------------------------------------ keeping up with the scene (PhysicsSystem.cpp)

  void RebuildDirty();
  // Everything, for a step (joints too) or, with `include_static`, for a frame.
  void Sync(bool include_static);

  // ------------------------------------------------ stepping (PhysicsSystem.cpp)

  void Step(float dt);

  // ------------------------------------------------ contacts and their reports (PhysicsContacts.cpp)

  // Raises the enter or exit on both sides of the pair; the second hears it only while both still exist.
  static void ReportTrigger(const TriggerPair& pair, bool enter);
  // Forgets the pairs of the collider with `id`, which is leaving the world; its trigger pairs are
  // returned, for their exits to be raised once its record is gone.
  std::vector<TriggerPair> DropPairs(uint64_t id);
  // After a step: the pairs that ended and began, raised in creation order.
  void ProcessContacts();

  // ------------------------------------------------ queries (PhysicsQueries.cpp)

  // Before a query with `mask`: what moved on other layers cannot change its answer, and waits for
  // the next step, so a ray at the floor costs the same however many characters walk on it.
  void SyncFor(LayerMask mask);
  // How far a ray can usefully go from `origin`: to the far corner of everything in the world.
  float Reach(const glm::vec3& origin, float margin);
  bool Ray(const glm::vec3& origin, const glm::vec3& direction, float max_distance, float margin, glm::vec3& from,
           glm::vec3& to, float& length);
  std::vector<RaycastHit> CastRay(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                  LayerMask mask, QueryTriggers triggers, bool all);
  std::set<ColliderSlot*> Overlap(const glm::vec3& center, float radius, const QueryFilter& filter);
};

}  // namespace engine
