/*
 * Answers ray, sphere sweep and sphere overlap queries from the Bullet world. Each public query
 * first has SyncForQuery bring in pending rebuilds and moves, then runs a Bullet test with a
 * collector. The collector asks QueryFilter which objects to look at, and turns what Bullet
 * reports back into collider records through SlotFor. Hits are then put in a fixed order and
 * handed out as RaycastHit values or collider pointers.
 */
#include "engine/physics/PhysicsWorldState.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// What a query may find: colliders on the mask's layers that are in play, triggers when asked for.
struct QueryFilter {
  LayerMask mask;
  bool hit_triggers;

  // Runs for each broadphase candidate, before any exact test. A body is judged as a whole by its
  // own object, and one without parts is passed over; a lone collider is judged by its trigger
  // flag, layer and enabled state.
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

namespace {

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
    // For a compound shape Bullet puts the child's number in m_triangleIndex, which picks the part
    // of the body. For a lone mesh it is a real triangle number, which SlotFor ignores.
    ColliderSlot* slot = SlotFor(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!slot) return m_closestHitFraction;
    // The normal may come in the object's own space; only the rotation is applied, as a direction
    // has no position.
    const btVector3 normal =
        normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      // One hit per collider: its nearest (a mesh reports every triangle it crosses).
      for (Hit& h : hits)
        if (h.slot == slot) {
          if (r.m_hitFraction < h.fraction) h = {slot, r.m_hitFraction, normal};
          return m_closestHitFraction;
        }
      // m_closestHitFraction is left as it was, so the ray is not shortened and colliders behind
      // this one are still reported.
      hits.push_back({slot, r.m_hitFraction, normal});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    // The first hit is taken even at fraction 1, the very end of the ray, where the comparison
    // alone would refuse it.
    if (r.m_hitFraction >= m_closestHitFraction && !hits.empty()) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hits.assign(1, {slot, r.m_hitFraction, normal});
    // Returning the smaller fraction shortens the ray, so Bullet can skip what lies beyond this
    // hit.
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
    // Returning the fraction unchanged lets the sweep go on past an excluded collider to whatever
    // stands behind it.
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
    // Bullet also reports points where the shapes are near but still apart; a positive distance is
    // a gap, and only gaps up to 1e-4 count as touching.
    if (point.getDistance() > 1e-4f) return 0;
    // Bullet may give the probe as either side of the pair, and the child index has to come from
    // the same side as the other object.
    const bool probe_first = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probe_first ? w1->getCollisionObject() : w0->getCollisionObject();
    // Several contact points may name one collider; the set keeps it once.
    if (ColliderSlot* slot = SlotFor(other, probe_first ? index1 : index0)) found.insert(slot);
    return 0;
  }
};

RaycastHit MakeHit(ColliderSlot& s, const glm::vec3& point, const btVector3& normal, float distance) {
  RaycastHit hit;
  hit.point = point;
  const glm::vec3 n = ToGlm(normal);
  const float nlen = glm::length(n);
  // A normal too short to normalize would divide by almost zero, so straight up stands in for it.
  hit.normal = nlen > 1e-12f ? n / nlen : glm::vec3(0, 1, 0);
  hit.distance = distance;
  hit.collider = s.collider;
  hit.game_object = s.object;
  hit.rigidbody = s.collider->attachedRigidbody();
  return hit;
}

}  // namespace

// No point of a box is farther away than its farthest corner, so the longest of the eight
// distances covers the whole broadphase box. From the centre of a box reaching from -10 to 10 on
// each axis that is about 17.32, and 18.32 is returned with no margin.
float PhysicsSystem::Impl::Reach(const glm::vec3& origin, float margin) {
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  float far = 0;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the high or low side per axis: i = 5 gives high x, low y,
    // high z.
    const glm::vec3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
    far = std::max(far, glm::length(corner - origin));
  }
  return far + margin + 1.0f;
}

bool PhysicsSystem::Impl::Ray(const glm::vec3& origin, const glm::vec3& direction, float max_distance, float margin,
                              glm::vec3& from, glm::vec3& to, float& length) {
  const float dlen = glm::length(direction);
  // The negated comparisons also turn away NaN, which fails every ordered comparison. One infinite
  // or NaN coordinate makes the sum not finite, so a single test covers all three.
  if (!(dlen > 1e-7f) || !(max_distance > 0) || !std::isfinite(dlen) || !std::isfinite(origin.x + origin.y + origin.z))
    return false;
  // An infinite max_distance is allowed and is cut here to a finite length. Callers must scale hit
  // fractions by this length, not by max_distance: 0.5 of a ray cut to 18.32 is 9.16.
  length = std::min(max_distance, Reach(origin, margin));
  from = origin;
  to = origin + direction / dlen * length;
  return true;
}

std::vector<RaycastHit> PhysicsSystem::Impl::CastRay(const glm::vec3& origin, const glm::vec3& direction,
                                                     float max_distance, LayerMask mask, QueryTriggers triggers,
                                                     bool all) {
  std::vector<RaycastHit> out;
  // Must come before Ray, which measures the broadphase box that this brings up to date.
  SyncForQuery();
  glm::vec3 from, to;
  float length;
  if (!Ray(origin, direction, max_distance, 0, from, to, length)) return out;
  const QueryFilter filter{mask, triggers == QueryTriggers::Collide};
  RayCollector collector(filter, all);
  dynamics.rayTest(ToBt(from), ToBt(to), collector);
  std::sort(collector.hits.begin(), collector.hits.end(), [](const auto& x, const auto& y) {
    // Equal fractions fall back to the collider's id, so ties come out in the same order each
    // time.
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.slot->id < y.slot->id;
  });
  for (const auto& h : collector.hits)
    out.push_back(MakeHit(*h.slot, from + (to - from) * h.fraction, h.normal, h.fraction * length));
  return out;
}

// Tests a temporary sphere that never enters the world. The radius is raised to at least 1e-4, so
// a radius of 0 acts as a tiny ball around the point.
std::set<ColliderSlot*> PhysicsSystem::Impl::Overlap(const glm::vec3& center, float radius,
                                                     const QueryFilter& filter) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(Pose(center, glm::quat(1, 0, 0, 0)));
  OverlapCollector collector(filter, &probe);
  dynamics.contactTest(&probe, collector);
  // The result is a member of a local, which a plain return would copy.
  return std::move(collector.found);
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, LayerMask mask,
                            QueryTriggers triggers, RaycastHit* hit) {
  // With `all` false the collector keeps at most one hit, the nearest, so hits[0] is the answer.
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
  impl_->SyncForQuery();
  glm::vec3 from, to;
  float length;
  // A radius that is not finite counts as 0, then the floor makes it a usable sphere. The same
  // value serves the start overlap, the reach and the sweep.
  radius = std::max(std::isfinite(radius) ? radius : 0.0f, 1e-4f);
  // The radius is the margin: the centre may have to travel that much past the world's box.
  if (!impl_->Ray(origin, direction, max_distance, radius, from, to, length)) return false;
  const QueryFilter filter{mask, triggers == QueryTriggers::Collide};
  // What the sphere overlaps where it starts is not in its way.
  const std::set<ColliderSlot*> start = impl_->Overlap(origin, radius, filter);
  // Copied because a set of plain pointers does not convert to the set of const pointers the
  // collector refers to. It must outlive the collector.
  const std::set<const ColliderSlot*> excluded(start.begin(), start.end());
  btSphereShape sphere(radius);
  SweepCollector collector(filter, excluded);
  impl_->dynamics.convexSweepTest(&sphere, Pose(from, glm::quat(1, 0, 0, 0)), Pose(to, glm::quat(1, 0, 0, 0)),
                                  collector);
  if (!collector.best) return false;
  // The distance is how far the sphere's centre travels, while the point is where the surfaces
  // meet. A fraction of 0.25 on a length of 8 gives a distance of 2.
  if (hit)
    *hit = MakeHit(*collector.best, ToGlm(collector.point), collector.normal, collector.m_closestHitFraction * length);
  return true;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                    QueryTriggers triggers) {
  std::vector<Collider*> out;
  // Negative and NaN radii find nothing; 0 is let through.
  if (!std::isfinite(center.x + center.y + center.z) || !(radius >= 0)) return out;
  impl_->SyncForQuery();
  const QueryFilter filter{mask, triggers == QueryTriggers::Collide};
  std::vector<ColliderSlot*> found;
  for (ColliderSlot* s : impl_->Overlap(center, radius, filter)) found.push_back(s);
  // The set is ordered by address, which can differ from run to run; sorting by id makes the
  // result repeatable.
  std::sort(found.begin(), found.end(), [](const ColliderSlot* a, const ColliderSlot* b) { return a->id < b->id; });
  for (ColliderSlot* s : found) out.push_back(s->collider);
  return out;
}

}  // namespace engine
