/*
 * Decides which pairs Bullet may test and turns the contacts of a step into trigger and collision
 * events. PairFilter refuses pairs early by family, trigger, static and dynamic state.
 * ProcessContacts then reads the contact manifolds, compares them with the pairs remembered in
 * trigger_pairs and contact_pairs, and calls the handlers once the scan is over. Handlers can
 * remove colliders, which edits those same sets through DropPairs, so each report checks its pair
 * again.
 */
#include "engine/physics/PhysicsWorldState.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// What the pair filter needs to know of one side.
struct Side {
  bool trigger = false;
  bool is_static = false;
  bool dynamic = false;
  const void* family = nullptr;
};

// Returns false for an object that is neither a collider nor a body slot; the filter then refuses
// the pair. A body's family is its Rigidbody, the same address FamilyOf gives for colliders
// attached to it.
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

// A copy of what a collision report needs, taken during the scan because handlers run later and
// may change the world. The Refs let Live notice a collider that has gone since. `a` is the
// collider with the lower id.
struct NewContact {
  PairKey key;
  Ref<Collider> a, b;
  glm::vec3 point;
  glm::vec3 normal_on_b;  // from b towards a
  glm::vec3 velocity_a, velocity_b;
};

void Notify(const Collider& receiver, Collider& other, bool enter) {
  ForEachListener(receiver, [&](Component& c) {
    if (enter) c.OnTriggerEnter(other);
    else c.OnTriggerExit(other);
  });
}

bool Live(const Ref<Collider>& c) { return c.get() && c->inWorld(); }

// Describes the pair from the receiver's side: `other` is what it met, and the normal points from
// `other` towards the receiver.
Collision CollisionWith(Collider& other, const glm::vec3& point, const glm::vec3& normal,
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
glm::vec3 VelocityOf(const btCollisionObject* object) {
  // A standalone collider counts as still, even when its object is being moved by its transform.
  if (object->getUserIndex() == kSlotBody) return static_cast<const BodySlot*>(object->getUserPointer())->velocity_before;
  return glm::vec3(0);
}

}  // namespace

// Two static triggers are refused, while a static trigger and a kinematic collider pass. Without a
// trigger at least one side must be a dynamic body, so a kinematic body against a wall gives no
// pair.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  Side a, b;
  if (!SideOf(static_cast<const btCollisionObject*>(p0->m_clientObject), a) ||
      !SideOf(static_cast<const btCollisionObject*>(p1->m_clientObject), b))
    return false;
  if (a.family == b.family) return false;
  if (a.trigger || b.trigger) return !(a.is_static && b.is_static);
  return a.dynamic || b.dynamic;
}

// Both sides are told, `a` first. The Refs are read again in between, since the handlers of `a`
// may have destroyed either one. There is no inWorld check, because RemoveCollider reports exits
// for a collider that has already been detached.
void PhysicsSystem::Impl::ReportTrigger(const TriggerPair& pair, bool enter) {
  Collider* a = pair.a.get();
  Collider* b = pair.b.get();
  if (!a || !b) return;
  Notify(*a, *b, enter);
  if (pair.b.get() && pair.a.get()) Notify(*b, *a, enter);
}

// Forgets the pairs that include this id. Trigger pairs are returned so that the caller can report
// their exits; contact pairs go silently.
std::vector<PhysicsSystem::Impl::TriggerPair> PhysicsSystem::Impl::DropPairs(uint64_t id) {
  std::vector<TriggerPair> exits;
  for (auto it = trigger_pairs.begin(); it != trigger_pairs.end();) {
    if (it->first.first == id || it->first.second == id) {
      exits.push_back(it->second);
      it = trigger_pairs.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(contact_pairs, [id](const PairKey& k) { return k.first == id || k.second == id; });
  return exits;
}

// Works in two phases: the scan fills local sets without calling a handler, then the exits, enters
// and new collisions are reported in that order.
void PhysicsSystem::Impl::ProcessContacts() {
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
    // A body is one Bullet object for several colliders, so the contact's child index is needed to
    // find the right one.
    ColliderSlot* a = SlotFor(m->getBody0(), first.m_index0);
    ColliderSlot* b = SlotFor(m->getBody1(), first.m_index1);
    if (!a || !b || a == b) continue;
    const PairKey key = KeyOf(*a, *b);
    float nearest = first.getDistance();
    for (int k = 1; k < points; ++k) nearest = std::min(nearest, m->getContactPoint(k).getDistance());
    // A pair begins on a real overlap and lasts while Bullet keeps the contact.
    if (a->trigger || b->trigger) {
      // A trigger pair at distance 0.01 counts as present but not touching: it keeps an existing
      // pair alive without starting a new one.
      present.insert(key);
      if (nearest < 0) {
        // The lower id goes first, so the order does not depend on how Bullet listed the two
        // objects.
        if (a->id > b->id) std::swap(a, b);
        touching.emplace(key, TriggerPair{a->collider, b->collider});
      }
      continue;
    }
    // A known pair stays at whatever distance Bullet keeps it; a new one at 0.02 waits, and one at
    // 0 or below starts.
    if (!contact_pairs.count(key) && nearest > 0) continue;
    contacts.insert(key);
    if (contact_pairs.count(key)) continue;
    // One pair can have several manifolds, and contact_pairs still holds the previous set here, so
    // repeats are looked for in `fresh`.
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
  // Replaced before the handlers run, so that a DropPairs they cause edits the new set.
  contact_pairs = std::move(contacts);

  // Copied into a list, as handlers may change trigger_pairs while the reports go out. An exit is
  // reported just if its erase still finds the pair, so one already ended by RemoveCollider is not
  // told twice.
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
    // Stored before the report: if a handler removes one of the colliders, RemoveCollider finds
    // the pair and sends its exit.
    trigger_pairs.emplace(key, pair);
    ReportTrigger(pair, true);
  }
  for (NewContact& n : fresh) {
    if (!Live(n.a) || !Live(n.b)) continue;
    // If `a` falls at (0, -5, 0) onto a still floor, `a` gets the normal (0, 1, 0) and velocity
    // (0, -5, 0); `b` gets both negated.
    const Collision for_a = CollisionWith(*n.b, n.point, n.normal_on_b, n.velocity_a - n.velocity_b);
    ForEachListener(*n.a, [&](Component& c) { c.OnCollisionEnter(for_a); });
    // The handlers of `a` may have switched off or destroyed either collider, in which case `b`
    // hears nothing.
    if (!Live(n.a) || !Live(n.b)) continue;
    const Collision for_b = CollisionWith(*n.a, n.point, -n.normal_on_b, n.velocity_b - n.velocity_a);
    ForEachListener(*n.b, [&](Component& c) { c.OnCollisionEnter(for_b); });
  }
}

}  // namespace engine
