#pragma once
// What a PhysicsSystem holds: the Bullet world, its records of the colliders, bodies and joints in
// it, and the trigger and collision pairs standing. Only the physics system's own sources include
// this; each defines the part of one concept:
//   PhysicsColliders.cpp  collider records: into and out of the world, following their objects
//   PhysicsShapes.cpp     Bullet shapes from collider shapes (PhysicsShapes.h)
//   PhysicsBodies.cpp     rigid bodies: their parts, settings and poses
//   PhysicsJoints.cpp     fixed joints taking and letting go their hold
//   PhysicsContacts.cpp   which pairs are looked at, and the trigger and collision reports
//   PhysicsQueries.cpp    rays, sweeps and overlaps
//   PhysicsSystem.cpp     the world itself, keeping up with the scene (the moves it is told of), and
//                         the step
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

  // What the physics world holds of one scene object.
  struct ObjectRecord {
    ColliderSlot* colliders = nullptr;  // linked through next_on_object
    BodySlot* body = nullptr;
  };

  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::unordered_map<const GameObject*, ObjectRecord> records;
  std::vector<ColliderSlot*> dirty;
  std::vector<ColliderSlot*> waiting_for_frame;  // static ones that moved
  std::vector<GameObject*> moved;                // the world's list of moved objects, as last taken
  std::vector<std::unique_ptr<JointSlot>> joints;
  std::map<PairKey, TriggerPair> trigger_pairs;
  std::set<PairKey> contact_pairs;
  bool syncing = false;

  // ------------------------------------------------ collider records (PhysicsColliders.cpp)

  // Forgets the object's record once nothing of it is left in the world.
  void DropRecordIfEmpty(const GameObject& object);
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
  // Brings in a move of the collider's object (or of one above it): moves the standalone object,
  // or rebuilds it when its scale, family or static flag changed.
  void Follow(ColliderSlot& s);

  // ------------------------------------------------ bodies (PhysicsBodies.cpp)

  BodySlot* BodyOn(const GameObject& object) const {
    auto it = records.find(&object);
    return it == records.end() ? nullptr : it->second.body;
  }
  void ApplyBodySettings(BodySlot& b, bool force);
  // Re-enters the body with its current parts (Bullet wants a body out of the world while its
  // shape or its kind changes).
  void RebuildCompound(BodySlot& b);
  void Teleport(BodySlot& b);
  // The settings written on the component since the last look (its kind, mass, gravity).
  void RefreshBodySettings(BodySlot& b);
  // Brings in a move of the body's object: a teleport, and new part shapes for a new scale.
  void FollowBody(BodySlot& b);

  // ------------------------------------------------ joints (PhysicsJoints.cpp)

  void ReleaseJoint(JointSlot& j);
  void RefreshJoint(JointSlot& j);

  // ------------------------------------------------ keeping up with the scene (PhysicsSystem.cpp)

  void RebuildDirty();
  // The moves the world listed since the last call, and with `frame` the static colliders that
  // waited for it.
  void BringInMoves(bool frame);
  // What a query needs: rebuilds and moves.
  void SyncForQuery();
  // Everything, for a step (bodies' settings and joints too) or, with `frame`, for a frame.
  void Sync(bool frame);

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

  // How far a ray can usefully go from `origin`: to the far corner of everything in the world.
  float Reach(const glm::vec3& origin, float margin);
  bool Ray(const glm::vec3& origin, const glm::vec3& direction, float max_distance, float margin, glm::vec3& from,
           glm::vec3& to, float& length);
  std::vector<RaycastHit> CastRay(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                  LayerMask mask, QueryTriggers triggers, bool all);
  std::set<ColliderSlot*> Overlap(const glm::vec3& center, float radius, const QueryFilter& filter);
};

}  // namespace engine
