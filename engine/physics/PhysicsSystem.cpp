#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/LayerBuckets.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

const bool registered =
    World::RegisterSystemFactory([](World& world) { return std::make_unique<PhysicsSystem>(world); });

using PairKey = std::pair<uint64_t, uint64_t>;

PairKey KeyOf(const ColliderSlot& a, const ColliderSlot& b) {
  return a.id < b.id ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
}

ColliderSlot* SlotFor(const btCollisionObject* object, int child) {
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

// What the pair filter needs to know of one side.
struct Side {
  bool trigger = false;
  bool is_static = false;
  bool dynamic = false;
  const void* family = nullptr;
};

bool SideOf(const btCollisionObject* object, Side& side) {
  if (object->getUserIndex() == kSlotCollider) {
    const auto* s = static_cast<const ColliderSlot*>(object->getUserPointer());
    side = {s->trigger, s->is_static, false, s->family};
    return true;
  }
  if (object->getUserIndex() == kSlotBody) {
    const auto* b = static_cast<const BodySlot*>(object->getUserPointer());
    side = {false, false, !b->kinematic, b->rigidbody};
    return true;
  }
  return false;
}

// Which pairs the narrow phase looks at: trigger pairs unless both sides are static, solid pairs
// with a dynamic body in them, never two parts of one family.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    Side a, b;
    if (!SideOf(static_cast<const btCollisionObject*>(p0->m_clientObject), a) ||
        !SideOf(static_cast<const btCollisionObject*>(p1->m_clientObject), b))
      return false;
    if (a.family == b.family) return false;
    if (a.trigger || b.trigger) return !(a.is_static && b.is_static);
    return a.dynamic || b.dynamic;
  }
};

struct QueryFilter {
  LayerMask mask;
  bool hit_triggers;

  bool Accepts(const btCollisionObject* object) const {
    if (object->getUserIndex() == kSlotCollider) {
      const auto* s = static_cast<const ColliderSlot*>(object->getUserPointer());
      if (s->trigger && !hit_triggers) return false;
      return (mask & MaskOf(s->object->layer())) && s->collider->isActiveAndEnabled();
    }
    if (object->getUserIndex() == kSlotBody) {
      const auto* b = static_cast<const BodySlot*>(object->getUserPointer());
      return !b->members.empty() && (mask & MaskOf(b->object->layer())) && b->object->activeInHierarchy();
    }
    return false;
  }
};

struct RayCollector : btCollisionWorld::RayResultCallback {
  struct Hit {
    ColliderSlot* slot;
    float fraction;
    btVector3 normal;
  };
  const QueryFilter& filter;
  bool all;
  std::vector<Hit> hits;  // the nearest only, unless `all`

  RayCollector(const QueryFilter& f, bool collect_all) : filter(f), all(collect_all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    ColliderSlot* slot = SlotFor(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!slot) return m_closestHitFraction;
    const btVector3 normal =
        normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      // One hit per collider: its nearest (a mesh reports every triangle it crosses).
      for (Hit& h : hits)
        if (h.slot == slot) {
          if (r.m_hitFraction < h.fraction) h = {slot, r.m_hitFraction, normal};
          return m_closestHitFraction;
        }
      hits.push_back({slot, r.m_hitFraction, normal});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    if (r.m_hitFraction >= m_closestHitFraction && !hits.empty()) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hits.assign(1, {slot, r.m_hitFraction, normal});
    return r.m_hitFraction;
  }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  const QueryFilter& filter;
  const std::set<const ColliderSlot*>& excluded;
  ColliderSlot* best = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};

  SweepCollector(const QueryFilter& f, const std::set<const ColliderSlot*>& skip) : filter(f), excluded(skip) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    ColliderSlot* slot =
        SlotFor(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!slot || excluded.count(slot)) return m_closestHitFraction;
    if (best && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    best = slot;
    point = r.m_hitPointLocal;  // world space, whatever the name says
    normal = normal_in_world ? r.m_hitNormalLocal
                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const QueryFilter& filter;
  const btCollisionObject* probe;
  std::set<ColliderSlot*> found;

  OverlapCollector(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (point.getDistance() > 1e-4f) return 0;
    const bool probe_first = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probe_first ? w1->getCollisionObject() : w0->getCollisionObject();
    if (ColliderSlot* slot = SlotFor(other, probe_first ? index1 : index0)) found.insert(slot);
    return 0;
  }
};

// Who hears about a collider's pairs: its object, and its body's object when that is another one.
std::vector<GameObject*> Listeners(const Collider& collider) {
  std::vector<GameObject*> out{&collider.gameObject()};
  if (Rigidbody* body = collider.attachedRigidbody())
    if (&body->gameObject() != out[0]) out.push_back(&body->gameObject());
  return out;
}

template <class F>
void ForEachListener(const Collider& collider, F&& call) {
  for (GameObject* object : Listeners(collider)) {
    const auto components = object->components();  // handlers may add or remove components
    for (const auto& c : components)
      if (c->created() && !c->IsReleased()) call(*c);
  }
}

}  // namespace

// ---------------------------------------------------------------- pose stamps

void PoseStamp::Capture(const GameObject& object) {
  count_ = 0;
  far_.clear();
  for (const GameObject* o = &object; o; o = o->parent()) {
    const Transform& t = o->transform();
    const Link link{o, t.localPosition, t.localRotation, t.localScale};
    if (count_ < kNear) near_[count_] = link;
    else far_.push_back(link);
    ++count_;
  }
}

bool PoseStamp::Matches(const GameObject& object) const {
  const GameObject* o = &object;
  for (size_t i = 0; i < count_; ++i) {
    const Link& l = i < kNear ? near_[i] : far_[i - kNear];
    if (o != l.object) return false;
    const Transform& t = o->transform();
    if (t.localPosition != l.position || t.localRotation != l.rotation || t.localScale != l.scale) return false;
    o = o->parent();
  }
  return o == nullptr;
}

// ---------------------------------------------------------------- the world

struct PhysicsSystem::Impl {
  struct TriggerPair {
    Ref<Collider> a, b;  // a has the lower id
  };
  struct NewContact {
    PairKey key;
    Ref<Collider> a, b;
    glm::vec3 point;
    glm::vec3 normal_on_b;  // from b towards a
    glm::vec3 velocity_a, velocity_b;
  };

  explicit Impl(World& w) : world(w) {
    dynamics.setGravity(ToBt(gravity));
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    // Only moving objects have their boxes refreshed each step; the rest are refreshed when moved.
    dynamics.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& j : joints) ReleaseJoint(*j);
    for (auto* group : {&static_group, &moving_group})
      for (auto& s : *group) {
        s->collider->slot_ = nullptr;
        if (s->standalone) dynamics.removeCollisionObject(s->standalone.get());
      }
    for (auto& b : bodies) {
      b->rigidbody->slot_ = nullptr;
      if (b->in_world) dynamics.removeRigidBody(b->body.get());
    }
  }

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

  // ------------------------------------------------ collider records

  std::vector<std::unique_ptr<ColliderSlot>>& GroupOf(const ColliderSlot& s) {
    return s.in_static_group ? static_group : moving_group;
  }

  void Insert(std::unique_ptr<ColliderSlot> slot, bool is_static) {
    auto& group = is_static ? static_group : moving_group;
    slot->in_static_group = is_static;
    slot->group_index = group.size();
    if (!is_static) moving_by_layer.Place(*slot, slot->object->layer());
    group.push_back(std::move(slot));
  }

  std::unique_ptr<ColliderSlot> Take(ColliderSlot& s) {
    auto& group = GroupOf(s);
    const size_t index = s.group_index;
    moving_by_layer.Remove(s);
    std::unique_ptr<ColliderSlot> out = std::move(group[index]);
    if (index + 1 != group.size()) {
      group[index] = std::move(group.back());
      group[index]->group_index = index;
    }
    group.pop_back();
    return out;
  }

  void PlaceInGroup(ColliderSlot& s, bool is_static) {
    if (s.in_static_group == is_static) return;
    Insert(Take(s), is_static);
  }

  void MarkDirty(ColliderSlot& s) {
    if (s.dirty) return;
    s.dirty = true;
    dirty.push_back(&s);
  }

  BodySlot* BodyOn(const GameObject& object) const {
    auto it = body_by_object.find(&object);
    return it == body_by_object.end() ? nullptr : it->second;
  }

  static const void* FamilyOf(const Collider& c) {
    if (Rigidbody* body = c.attachedRigidbody()) return body;
    return c.gameObject().root();
  }

  // Builds the Bullet shape for the slot's shape description and scale; `in_body` asks for a shape
  // a moving body can have.
  void BuildShape(ColliderSlot& s, bool in_body) {
    s.bt_shape.reset();
    s.mesh_data.reset();
    s.mesh_vertices.clear();
    s.mesh_indices.clear();
    s.heights.clear();
    const ColliderShape& d = s.shape;
    const glm::vec3 scale = glm::abs(s.scale);
    s.offset = d.center * s.scale;
    switch (d.kind) {
      case ColliderShape::Kind::Box: {
        const glm::vec3 half = glm::max(d.size * scale * 0.5f, glm::vec3(1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        s.bt_shape = std::move(box);
        break;
      }
      case ColliderShape::Kind::Sphere:
        s.bt_shape = std::make_unique<btSphereShape>(std::max(d.radius * std::max({scale.x, scale.y, scale.z}), 1e-4f));
        break;
      case ColliderShape::Kind::Capsule: {
        const int axis = d.direction;
        const float r = std::max(d.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]), 1e-4f);
        const float cylinder = std::max(d.height * scale[axis] - 2 * r, 0.0f);
        if (axis == 0) s.bt_shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2) s.bt_shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else s.bt_shape = std::make_unique<btCapsuleShape>(r, cylinder);
        break;
      }
      case ColliderShape::Kind::Mesh: {
        s.offset = glm::vec3(0);
        const auto* mesh = dynamic_cast<const MeshCollider*>(s.collider);
        if (!mesh) break;
        for (const glm::vec3& v : mesh->vertices) {
          const glm::vec3 p = v * s.scale;
          s.mesh_vertices.insert(s.mesh_vertices.end(), {p.x, p.y, p.z});
        }
        s.mesh_indices = mesh->ValidTriangles();
        if (s.mesh_vertices.empty()) break;
        if (d.convex || in_body) {
          auto hull = std::make_unique<btConvexHullShape>(s.mesh_vertices.data(), int(s.mesh_vertices.size() / 3),
                                                          int(3 * sizeof(float)));
          hull->optimizeConvexHull();
          s.bt_shape = std::move(hull);
        } else if (!s.mesh_indices.empty()) {
          s.mesh_data = std::make_unique<btTriangleIndexVertexArray>(
              int(s.mesh_indices.size() / 3), s.mesh_indices.data(), int(3 * sizeof(int)),
              int(s.mesh_vertices.size() / 3), s.mesh_vertices.data(), int(3 * sizeof(float)));
          s.bt_shape = std::make_unique<btBvhTriangleMeshShape>(s.mesh_data.get(), true);
        }
        break;
      }
      case ColliderShape::Kind::Heightfield: {
        const auto* field = dynamic_cast<const HeightfieldCollider*>(s.collider);
        if (!field) break;
        const int nx = field->samplesX(), nz = field->samplesZ();
        s.heights.resize(size_t(nx) * size_t(nz));
        float lo = 0, hi = 0;
        for (int z = 0; z < nz; ++z)
          for (int x = 0; x < nx; ++x) {
            const float h = field->SampleHeight(x, z) * scale.y;
            s.heights[size_t(z) * size_t(nx) + size_t(x)] = h;
            lo = (x || z) ? std::min(lo, h) : h;
            hi = (x || z) ? std::max(hi, h) : h;
          }
        if (hi - lo < 1e-3f) hi = lo + 1e-3f;
        auto shape = std::make_unique<btHeightfieldTerrainShape>(nx, nz, s.heights.data(), lo, hi, 1, false);
        const glm::vec3 extent = glm::abs(field->size) * glm::vec3(scale.x, 1, scale.z);
        shape->setLocalScaling(btVector3(extent.x / float(nx - 1), 1, extent.z / float(nz - 1)));
        // Bullet puts the middle of the grid's box at the shape's origin; ours is its corner.
        s.offset = glm::vec3(extent.x * 0.5f, (lo + hi) * 0.5f, extent.z * 0.5f);
        s.bt_shape = std::move(shape);
        break;
      }
    }
    if (!s.bt_shape) s.bt_shape = std::make_unique<btEmptyShape>();
  }

  btTransform StandalonePose(const ColliderSlot& s) const {
    const Transform& t = s.object->transform();
    const glm::quat r = t.rotation();
    return Pose(t.position() + r * s.offset, r);
  }

  void Attach(ColliderSlot& s) {
    Collider& c = *s.collider;
    GameObject& o = *s.object;
    s.trigger = c.is_trigger;
    s.shape = c.shape();
    s.is_static = o.isStatic();
    s.scale = o.transform().lossyScale();
    s.pose.Capture(o);
    s.family = FamilyOf(c);
    PlaceInGroup(s, s.is_static);
    BodySlot* body = s.trigger ? nullptr : BodyOn(o);
    BuildShape(s, body != nullptr);
    if (body) {
      s.body = body;
      body->members.push_back(&s);
      RebuildCompound(*body);
    } else {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(s.bt_shape.get());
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

  void Detach(ColliderSlot& s) {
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
    s.bt_shape.reset();
    s.mesh_data.reset();
    s.built = false;
  }

  void Rebuild(ColliderSlot& s) {
    Detach(s);
    Attach(s);
  }

  // Looks for changes on a collider that is in place; rebuilds or moves it as needed.
  void Check(ColliderSlot& s) {
    if (!s.built) {
      Rebuild(s);
      return;
    }
    const Collider& c = *s.collider;
    const GameObject& o = *s.object;
    if (c.is_trigger != s.trigger || o.isStatic() != s.is_static || !(c.shape() == s.shape)) {
      Rebuild(s);
      return;
    }
    if (s.body || s.pose.Matches(o)) return;  // a body's part moves with the body
    if (o.transform().lossyScale() != s.scale || FamilyOf(c) != s.family) {
      Rebuild(s);
      return;
    }
    s.standalone->setWorldTransform(StandalonePose(s));
    dynamics.updateSingleAabb(s.standalone.get());
    s.pose.Capture(o);
  }

  // Check, then the slot's layer bucket follows its object's layer.
  void CheckAndPlace(ColliderSlot& s) {
    Check(s);
    if (!s.in_static_group) moving_by_layer.Place(s, s.object->layer());
  }

  void CheckGroup(std::vector<std::unique_ptr<ColliderSlot>>& group) {
    for (size_t i = 0; i < group.size();) {
      ColliderSlot* s = group[i].get();
      CheckAndPlace(*s);
      // A slot that changed group left another one in its place, still to be looked at.
      if (i < group.size() && group[i].get() == s) ++i;
    }
  }

  // ------------------------------------------------ bodies

  void ApplyBodySettings(BodySlot& b, bool force) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const float mass = rb.is_kinematic ? 0.0f : std::max(std::isfinite(rb.mass) ? rb.mass : 1.0f, 1e-4f);
    if (force || mass != b.mass || rb.is_kinematic != b.kinematic) {
      btVector3 inertia(0, 0, 0);
      if (mass > 0 && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      body.updateInertiaTensor();
      b.mass = mass;
    }
    if (force || rb.is_kinematic != b.kinematic) {
      if (rb.is_kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
      }
      b.kinematic = rb.is_kinematic;
    }
    const bool falls = rb.use_gravity && !rb.is_kinematic;
    if (force || falls != b.gravity || b.world_gravity != gravity) {
      if (falls) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity));
      } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
      }
      b.gravity = falls;
      b.world_gravity = gravity;
    }
    if (force || rb.freeze_rotation != b.freeze_rotation) {
      body.setAngularFactor(rb.freeze_rotation ? 0.0f : 1.0f);
      if (rb.freeze_rotation) body.setAngularVelocity(btVector3(0, 0, 0));
      b.freeze_rotation = rb.freeze_rotation;
    }
  }

  // Re-enters the body with its current parts (Bullet wants a body out of the world while its
  // shape or its kind changes).
  void RebuildCompound(BodySlot& b) {
    if (b.in_world) {
      dynamics.removeRigidBody(b.body.get());
      b.in_world = false;
    }
    for (int n = b.compound->getNumChildShapes(); n > 0; --n) b.compound->removeChildShapeByIndex(n - 1);
    std::sort(b.members.begin(), b.members.end(), [](const ColliderSlot* x, const ColliderSlot* y) { return x->id < y->id; });
    for (size_t i = 0; i < b.members.size(); ++i) {
      ColliderSlot& m = *b.members[i];
      btTransform local;
      local.setIdentity();
      local.setOrigin(ToBt(m.offset));
      b.compound->addChildShape(local, m.bt_shape.get());
      m.child_index = int(i);
    }
    ApplyBodySettings(b, true);
    dynamics.addRigidBody(b.body.get());
    b.in_world = true;
  }

  void Teleport(BodySlot& b) {
    const Transform& t = b.object->transform();
    const btTransform pose = Pose(t.position(), t.rotation());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.motion->setWorldTransform(pose);
    if (!b.kinematic) b.body->activate(true);
    if (b.in_world) dynamics.updateSingleAabb(b.body.get());
  }

  void RefreshBody(BodySlot& b) {
    bodies_by_layer.Place(b, b.object->layer());
    if (b.rigidbody->is_kinematic != b.kinematic) RebuildCompound(b);
    else ApplyBodySettings(b, false);
    if (b.pose.Matches(*b.object)) return;
    const glm::vec3 scale = b.object->transform().lossyScale();
    if (scale != b.scale) {
      b.scale = scale;
      for (ColliderSlot* m : b.members) {
        m->scale = scale;
        BuildShape(*m, true);
      }
      RebuildCompound(b);
    }
    Teleport(b);
    b.pose.Capture(*b.object);
  }

  // ------------------------------------------------ joints

  void ReleaseJoint(JointSlot& j) {
    if (j.constraint) {
      dynamics.removeConstraint(j.constraint.get());
      j.constraint.reset();
    }
    j.a = j.b = nullptr;
    j.connected = nullptr;
  }

  void RefreshJoint(JointSlot& j) {
    FixedJoint& joint = *j.joint;
    GameObject& object = joint.gameObject();
    BodySlot* a = BodyOn(object);
    const Rigidbody* connected = joint.connected_body.get();
    BodySlot* b = connected ? connected->slot_ : nullptr;
    const bool ready = a && (!connected || b) && a != b;
    if (j.constraint && (!ready || a != j.a || b != j.b || connected != j.connected)) ReleaseJoint(j);
    if (!ready) {
      if (!j.warned) {
        j.warned = true;
        Log::Warning("Fixed joint on \"" + object.name() + "\" waits for " +
                     (a ? std::string("its connected body") : std::string("an enabled Rigidbody on its object")));
      }
      return;
    }
    if (j.constraint) return;
    const btTransform pose_a = a->body->getWorldTransform();
    btTransform frame_a;
    frame_a.setIdentity();
    frame_a.setOrigin(pose_a.inverse() * ToBt(object.transform().TransformPoint(joint.anchor)));
    const btTransform in_world = pose_a * frame_a;
    btRigidBody& body_b = b ? *b->body : btTypedConstraint::getFixedBody();
    const btTransform pose_b = b ? b->body->getWorldTransform() : btTransform::getIdentity();
    j.constraint = std::make_unique<btFixedConstraint>(*a->body, body_b, frame_a, pose_b.inverse() * in_world);
    dynamics.addConstraint(j.constraint.get(), true);
    j.a = a;
    j.b = b;
    j.connected = connected;
    j.warned = false;
    a->body->activate(true);
  }

  // ------------------------------------------------ keeping up with the scene

  void RebuildDirty() {
    auto pending = std::move(dirty);
    dirty.clear();
    for (ColliderSlot* s : pending) {
      s->dirty = false;
      Rebuild(*s);
    }
  }

  // Everything, for a step (joints too) or, with `include_static`, for a frame.
  void Sync(bool include_static) {
    if (syncing) return;
    syncing = true;
    RebuildDirty();
    CheckGroup(moving_group);
    if (include_static) CheckGroup(static_group);
    for (auto& b : bodies) RefreshBody(*b);
    for (auto& j : joints) RefreshJoint(*j);
    syncing = false;
  }

  // Before a query with `mask`: what moved on other layers cannot change its answer, and waits for
  // the next step, so a ray at the floor costs the same however many characters walk on it.
  void SyncFor(LayerMask mask) {
    if (syncing) return;
    syncing = true;
    RebuildDirty();
    for (int layer = 0; layer < kLayerCount; ++layer) {
      if (!(mask & MaskOf(layer))) continue;
      auto& colliders = moving_by_layer[layer];
      for (size_t i = 0; i < colliders.size();) {
        ColliderSlot* s = colliders[i];
        CheckAndPlace(*s);
        // One that left the bucket left another one in its place, still to be looked at.
        if (i < colliders.size() && colliders[i] == s) ++i;
      }
      auto& in_layer = bodies_by_layer[layer];
      for (size_t i = 0; i < in_layer.size();) {
        BodySlot* b = in_layer[i];
        RefreshBody(*b);
        if (i < in_layer.size() && in_layer[i] == b) ++i;
      }
    }
    syncing = false;
  }

  // ------------------------------------------------ contacts and their reports

  static void Notify(const Collider& receiver, Collider& other, bool enter) {
    ForEachListener(receiver, [&](Component& c) {
      if (enter) c.OnTriggerEnter(other);
      else c.OnTriggerExit(other);
    });
  }

  static void ReportTrigger(const TriggerPair& pair, bool enter) {
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    if (!a || !b) return;
    Notify(*a, *b, enter);
    if (pair.b.get() && pair.a.get()) Notify(*b, *a, enter);
  }

  static bool Live(const Ref<Collider>& c) { return c.get() && c->slot_; }

  static Collision CollisionWith(Collider& other, const glm::vec3& point, const glm::vec3& normal,
                                 const glm::vec3& relative_velocity) {
    Collision c;
    c.game_object = &other.gameObject();
    c.tag = other.gameObject().tag();
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.point = point;
    c.normal = normal;
    c.relative_velocity = relative_velocity;
    return c;
  }

  // As it was before the step's contacts slowed it.
  static glm::vec3 VelocityOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kSlotBody) return static_cast<const BodySlot*>(object->getUserPointer())->velocity_before;
    return glm::vec3(0);
  }

  void ProcessContacts() {
    std::map<PairKey, TriggerPair> touching;  // trigger pairs that overlap now
    std::set<PairKey> present;                // trigger pairs that are still near enough to count
    std::set<PairKey> contacts;
    std::vector<NewContact> fresh;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (points == 0) continue;
      const btManifoldPoint& first = m->getContactPoint(0);
      ColliderSlot* a = SlotFor(m->getBody0(), first.m_index0);
      ColliderSlot* b = SlotFor(m->getBody1(), first.m_index1);
      if (!a || !b || a == b) continue;
      const PairKey key = KeyOf(*a, *b);
      float nearest = first.getDistance();
      for (int k = 1; k < points; ++k) nearest = std::min(nearest, m->getContactPoint(k).getDistance());
      // A pair begins on a real overlap and lasts while Bullet keeps the contact.
      if (a->trigger || b->trigger) {
        present.insert(key);
        if (nearest < 0) {
          if (a->id > b->id) std::swap(a, b);
          touching.emplace(key, TriggerPair{a->collider, b->collider});
        }
        continue;
      }
      if (!contact_pairs.count(key) && nearest > 0) continue;
      contacts.insert(key);
      if (contact_pairs.count(key)) continue;
      if (std::any_of(fresh.begin(), fresh.end(), [&](const NewContact& n) { return n.key == key; })) continue;
      const bool a_first = a->id < b->id;
      NewContact n{key,
                   a_first ? a->collider : b->collider,
                   a_first ? b->collider : a->collider,
                   ToGlm(first.getPositionWorldOnB()),
                   ToGlm(first.m_normalWorldOnB) * (a_first ? 1.0f : -1.0f),
                   VelocityOf(a_first ? m->getBody0() : m->getBody1()),
                   VelocityOf(a_first ? m->getBody1() : m->getBody0())};
      fresh.push_back(std::move(n));
    }
    contact_pairs = std::move(contacts);

    std::vector<std::pair<PairKey, TriggerPair>> exits;
    for (const auto& [key, pair] : trigger_pairs)
      if (!present.count(key) && !touching.count(key)) exits.emplace_back(key, pair);
    std::vector<std::pair<PairKey, TriggerPair>> enters;
    for (const auto& [key, pair] : touching)
      if (!trigger_pairs.count(key)) enters.emplace_back(key, pair);

    // Handlers may switch colliders off or on: every report checks that its pair still stands.
    for (auto& [key, pair] : exits)
      if (trigger_pairs.erase(key)) ReportTrigger(pair, false);
    for (auto& [key, pair] : enters) {
      if (!Live(pair.a) || !Live(pair.b) || trigger_pairs.count(key)) continue;
      trigger_pairs.emplace(key, pair);
      ReportTrigger(pair, true);
    }
    for (NewContact& n : fresh) {
      if (!Live(n.a) || !Live(n.b)) continue;
      const Collision for_a = CollisionWith(*n.b, n.point, n.normal_on_b, n.velocity_a - n.velocity_b);
      ForEachListener(*n.a, [&](Component& c) { c.OnCollisionEnter(for_a); });
      if (!Live(n.a) || !Live(n.b)) continue;
      const Collision for_b = CollisionWith(*n.a, n.point, -n.normal_on_b, n.velocity_b - n.velocity_a);
      ForEachListener(*n.b, [&](Component& c) { c.OnCollisionEnter(for_b); });
    }
  }

  // ------------------------------------------------ stepping

  void Step(float dt) {
    Sync(false);
    for (auto& b : bodies) {
      if (!b->in_world) continue;
      btRigidBody& body = *b->body;
      b->velocity_before = ToGlm(body.getLinearVelocity());
      if (!b->kinematic) {
        if (!body.isActive()) continue;
        const float drag = std::max(std::isfinite(b->rigidbody->drag) ? b->rigidbody->drag : 0.0f, 0.0f);
        const float angular = std::max(std::isfinite(b->rigidbody->angular_drag) ? b->rigidbody->angular_drag : 0.0f, 0.0f);
        body.setLinearVelocity(body.getLinearVelocity() / (1.0f + drag * dt));
        body.setAngularVelocity(body.getAngularVelocity() / (1.0f + angular * dt));
      } else if (b->has_move_position || b->has_move_rotation) {
        btTransform target = body.getWorldTransform();
        if (b->has_move_position) target.setOrigin(ToBt(b->move_position));
        if (b->has_move_rotation) target.setRotation(ToBt(glm::normalize(b->move_rotation)));
        b->motion->setWorldTransform(target);  // Bullet moves it there during the step, with a velocity
      }
    }
    dynamics.stepSimulation(dt, 0);
    for (auto& b : bodies) {
      if (!b->in_world) continue;
      btRigidBody& body = *b->body;
      const bool moved_kinematic = b->kinematic && (b->has_move_position || b->has_move_rotation);
      b->has_move_position = b->has_move_rotation = false;
      if (b->kinematic ? !moved_kinematic : !body.isActive()) continue;
      const btTransform& pose = body.getWorldTransform();
      Transform& t = b->object->transform();
      t.SetPosition(ToGlm(pose.getOrigin()));
      t.SetRotation(ToGlm(pose.getRotation()));
      b->pose.Capture(*b->object);
    }
    ProcessContacts();
  }

  // ------------------------------------------------ queries

  // How far a ray can usefully go from `origin`: to the far corner of everything in the world.
  float Reach(const glm::vec3& origin, float margin) {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float far = 0;
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
      far = std::max(far, glm::length(corner - origin));
    }
    return far + margin + 1.0f;
  }

  bool Ray(const glm::vec3& origin, const glm::vec3& direction, float max_distance, float margin, glm::vec3& from,
           glm::vec3& to, float& length) {
    const float dlen = glm::length(direction);
    if (!(dlen > 1e-7f) || !(max_distance > 0) || !std::isfinite(dlen) || !std::isfinite(origin.x + origin.y + origin.z))
      return false;
    length = std::min(max_distance, Reach(origin, margin));
    from = origin;
    to = origin + direction / dlen * length;
    return true;
  }

  RaycastHit MakeHit(ColliderSlot& s, const glm::vec3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = point;
    const glm::vec3 n = ToGlm(normal);
    const float nlen = glm::length(n);
    hit.normal = nlen > 1e-12f ? n / nlen : glm::vec3(0, 1, 0);
    hit.distance = distance;
    hit.collider = s.collider;
    hit.game_object = s.object;
    hit.rigidbody = s.collider->attachedRigidbody();
    return hit;
  }

  std::vector<RaycastHit> CastRay(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                  LayerMask mask, QueryTriggers triggers, bool all) {
    std::vector<RaycastHit> out;
    SyncFor(mask);
    glm::vec3 from, to;
    float length;
    if (!Ray(origin, direction, max_distance, 0, from, to, length)) return out;
    const QueryFilter filter{mask, triggers == QueryTriggers::Collide};
    RayCollector collector(filter, all);
    dynamics.rayTest(ToBt(from), ToBt(to), collector);
    std::sort(collector.hits.begin(), collector.hits.end(), [](const auto& x, const auto& y) {
      return x.fraction != y.fraction ? x.fraction < y.fraction : x.slot->id < y.slot->id;
    });
    for (const auto& h : collector.hits)
      out.push_back(MakeHit(*h.slot, from + (to - from) * h.fraction, h.normal, h.fraction * length));
    return out;
  }

  std::set<ColliderSlot*> Overlap(const glm::vec3& center, float radius, const QueryFilter& filter) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Pose(center, glm::quat(1, 0, 0, 0)));
    OverlapCollector collector(filter, &probe);
    dynamics.contactTest(&probe, collector);
    return std::move(collector.found);
  }
};

// ---------------------------------------------------------------- the system's face

PhysicsSystem::PhysicsSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::BeginFrame() { impl_->Sync(true); }

void PhysicsSystem::FixedStep(float dt) {
  if (dt > 0) impl_->Step(dt);
}

void PhysicsSystem::ComponentRemoved(Component& component) {
  // The disable step has normally taken everything out already.
  if (auto* c = dynamic_cast<Collider*>(&component)) RemoveCollider(*c);
  else if (auto* b = dynamic_cast<Rigidbody*>(&component)) RemoveBody(*b);
  else if (auto* j = dynamic_cast<FixedJoint*>(&component)) RemoveJoint(*j);
}

void PhysicsSystem::AddCollider(Collider& collider) {
  if (collider.slot_) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &collider;
  slot->object = &collider.gameObject();
  slot->id = collider.creation_index();
  collider.slot_ = slot.get();
  impl_->MarkDirty(*slot);
  impl_->Insert(std::move(slot), collider.gameObject().isStatic());
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
  ColliderSlot* s = collider.slot_;
  if (!s) return;
  collider.slot_ = nullptr;
  impl_->Detach(*s);
  if (s->dirty) std::erase(impl_->dirty, s);
  const uint64_t id = s->id;
  std::vector<Impl::TriggerPair> exits;
  for (auto it = impl_->trigger_pairs.begin(); it != impl_->trigger_pairs.end();) {
    if (it->first.first == id || it->first.second == id) {
      exits.push_back(it->second);
      it = impl_->trigger_pairs.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(impl_->contact_pairs, [id](const PairKey& k) { return k.first == id || k.second == id; });
  impl_->Take(*s);  // frees the record
  for (const auto& pair : exits) Impl::ReportTrigger(pair, false);
}

void PhysicsSystem::ColliderChanged(Collider& collider) {
  if (collider.slot_) impl_->MarkDirty(*collider.slot_);
}

void PhysicsSystem::SettleBody(Rigidbody& rigidbody) {
  BodySlot* b = rigidbody.slot_;
  if (!b || impl_->syncing) return;
  impl_->RefreshBody(*b);
}

void PhysicsSystem::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.slot_) return;
  GameObject& object = rigidbody.gameObject();
  if (impl_->BodyOn(object)) {
    Log::Warning("A second Rigidbody on \"" + object.name() + "\" is ignored");
    return;
  }
  auto b = std::make_unique<BodySlot>();
  b->rigidbody = &rigidbody;
  b->object = &object;
  b->compound = std::make_unique<btCompoundShape>();
  const btTransform pose = Pose(object.transform().position(), object.transform().rotation());
  b->motion = std::make_unique<btDefaultMotionState>(pose);
  btRigidBody::btRigidBodyConstructionInfo info(1, b->motion.get(), b->compound.get(), btVector3(1, 1, 1));
  // Bullet's own thresholds would put a slowly sliding body to sleep mid-slide.
  info.m_linearSleepingThreshold = 0.05f;
  info.m_angularSleepingThreshold = 0.05f;
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(b.get());
  b->body->setUserIndex(kSlotBody);
  b->body->setDamping(0, 0);
  b->body->setWorldTransform(pose);
  b->body->setInterpolationWorldTransform(pose);
  b->pose.Capture(object);
  b->scale = object.transform().lossyScale();
  BodySlot* raw = b.get();
  impl_->body_by_object[&object] = raw;
  rigidbody.slot_ = raw;
  impl_->bodies_by_layer.Place(*raw, object.layer());
  impl_->bodies.push_back(std::move(b));
  impl_->RebuildCompound(*raw);
  // The colliders here become its parts; those below it change family.
  for (Collider* c : object.GetComponentsInChildren<Collider>(true))
    if (c->slot_) impl_->MarkDirty(*c->slot_);
}

void PhysicsSystem::RemoveBody(Rigidbody& rigidbody) {
  BodySlot* b = rigidbody.slot_;
  if (!b) return;
  rigidbody.slot_ = nullptr;
  for (auto& j : impl_->joints)
    if (j->a == b || j->b == b) impl_->ReleaseJoint(*j);
  if (b->in_world) impl_->dynamics.removeRigidBody(b->body.get());
  b->in_world = false;
  for (ColliderSlot* m : b->members) {
    m->body = nullptr;
    m->child_index = -1;
    m->built = false;
    impl_->MarkDirty(*m);
  }
  b->members.clear();
  impl_->body_by_object.erase(b->object);
  impl_->bodies_by_layer.Remove(*b);
  for (Collider* c : b->object->GetComponentsInChildren<Collider>(true))
    if (c->slot_) impl_->MarkDirty(*c->slot_);
  std::erase_if(impl_->bodies, [b](const auto& p) { return p.get() == b; });
}

void PhysicsSystem::AddJoint(FixedJoint& joint) {
  if (joint.slot_) return;
  auto j = std::make_unique<JointSlot>();
  j->joint = &joint;
  joint.slot_ = j.get();
  impl_->joints.push_back(std::move(j));
}

void PhysicsSystem::RemoveJoint(FixedJoint& joint) {
  JointSlot* j = joint.slot_;
  if (!j) return;
  joint.slot_ = nullptr;
  impl_->ReleaseJoint(*j);
  std::erase_if(impl_->joints, [j](const auto& p) { return p.get() == j; });
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, LayerMask mask,
                            QueryTriggers triggers, RaycastHit* hit) {
  auto hits = impl_->CastRay(origin, direction, max_distance, mask, triggers, false);
  if (hits.empty()) return false;
  if (hit) *hit = std::move(hits[0]);
  return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                  float max_distance, LayerMask mask, QueryTriggers triggers) {
  return impl_->CastRay(origin, direction, max_distance, mask, triggers, true);
}

bool PhysicsSystem::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float max_distance,
                               LayerMask mask, QueryTriggers triggers, RaycastHit* hit) {
  impl_->SyncFor(mask);
  glm::vec3 from, to;
  float length;
  radius = std::max(std::isfinite(radius) ? radius : 0.0f, 1e-4f);
  if (!impl_->Ray(origin, direction, max_distance, radius, from, to, length)) return false;
  const QueryFilter filter{mask, triggers == QueryTriggers::Collide};
  // What the sphere overlaps where it starts is not in its way.
  const std::set<ColliderSlot*> start = impl_->Overlap(origin, radius, filter);
  const std::set<const ColliderSlot*> excluded(start.begin(), start.end());
  btSphereShape sphere(radius);
  SweepCollector collector(filter, excluded);
  impl_->dynamics.convexSweepTest(&sphere, Pose(from, glm::quat(1, 0, 0, 0)), Pose(to, glm::quat(1, 0, 0, 0)),
                                  collector);
  if (!collector.best) return false;
  if (hit) *hit = impl_->MakeHit(*collector.best, ToGlm(collector.point), collector.normal,
                                 collector.m_closestHitFraction * length);
  return true;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                    QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (!std::isfinite(center.x + center.y + center.z) || !(radius >= 0)) return out;
  impl_->SyncFor(mask);
  const QueryFilter filter{mask, triggers == QueryTriggers::Collide};
  std::vector<ColliderSlot*> found;
  for (ColliderSlot* s : impl_->Overlap(center, radius, filter)) found.push_back(s);
  std::sort(found.begin(), found.end(), [](const ColliderSlot* a, const ColliderSlot* b) { return a->id < b->id; });
  for (ColliderSlot* s : found) out.push_back(s->collider);
  return out;
}

glm::vec3 PhysicsSystem::gravity() const { return impl_->gravity; }

void PhysicsSystem::SetGravity(const glm::vec3& gravity) {
  impl_->gravity = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
}

void PhysicsSystem::SyncTransforms(bool include_static) { impl_->Sync(include_static); }

size_t PhysicsSystem::colliderCount() const { return impl_->static_group.size() + impl_->moving_group.size(); }

size_t PhysicsSystem::bodyCount() const { return impl_->bodies.size(); }

}  // namespace engine
