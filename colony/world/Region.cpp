/*
 * Tracks which characters stand in a box-shaped volume and answers questions about that box. The
 * box is read from the collider at creation; trigger events are turned into characters and passed
 * to OnEnter and OnExit, which keep inside_ and nb_in_region in step and raise the callbacks. The
 * containment tests use the stored box alone and do not look at the count. Live regions are kept
 * in region_list, which the look-ups by id and by distance search.
 */
#include "colony/world/Region.h"

#include <algorithm>

#include "colony/world/Selectable.h"
#include "colony/world/CharacterLink.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Region, "Region");

namespace {
// The volume is authored visible to be placed; in play it is not drawn.
void HideRenderers(engine::GameObject& object) {
  for (auto* r : object.GetComponents<engine::MeshRenderer>()) r->SetEnabled(false);
  for (auto* r : object.GetComponents<engine::SpriteRenderer>()) r->SetEnabled(false);
}
// The box of the object's collider; the region keeps its position and no size without one.
void ReadColliderBounds(engine::GameObject& object, glm::vec3& center, glm::vec3& extents) {
  if (const engine::Collider* collider = object.GetComponent<engine::Collider>()) {
    const engine::Aabb box = collider->bounds();
    center = box.center;
    extents = box.extents;
  }
}
}  // namespace

engine::PerWorld<std::vector<Region*>> Region::region_list;

void Region::OnCreate() {
  region_list.push_back(this);
  HideRenderers(gameObject());
  // The fallback for an object without a collider. Both values are read once, so moving the region
  // later does not move its box, while GetNearest measures from the current position.
  center = transform().position();
  extents = glm::vec3(0.0f);
  ReadColliderBounds(gameObject(), center, extents);
  nb_in_region = 0;
  inside_.clear();
}

void Region::OnRemove() { std::erase(region_list.value(), this); }

// With a trigger group, the character's object must carry a Selectable in that group; a character
// with no object or no Selectable is then not counted.
bool Region::Counts(Character* actor) const {
  if (!actor) return false;
  if (!trigger_group) return true;
  engine::GameObject* object = CharacterLink::ObjectOf(actor);
  const Selectable* select = object ? object->GetComponent<Selectable>() : nullptr;
  return select && select->HasGroup(trigger_group.get());
}

engine::GameObject* Region::ObjectOf(Character* actor) {
  return CharacterLink::ObjectOf(actor);
}

// Entries are not merged: a character that enters twice is held twice and makes the count 2, the
// first exit brings it to 1, and the second to 0, which raises onExitRegion.
void Region::OnEnter(Character* actor) {
  if (!Counts(actor)) return;
  inside_.emplace_back(ObjectOf(actor));
  nb_in_region += 1;
  onEnterRegion.Invoke(actor);
}

void Region::OnExit(Character* actor) {
  // Only one that was counted in is counted out: a character that never entered, or that the
  // group kept out on the way in, would leave the count below the characters inside.
  if (!actor) return;
  // The group is not asked again on the way out, so a character that lost it while inside is still
  // counted out.
  engine::GameObject* object = ObjectOf(actor);
  auto it = std::find_if(inside_.begin(), inside_.end(),
                         [object](const engine::Ref<engine::GameObject>& in) { return in.get() == object; });
  if (it == inside_.end()) return;
  inside_.erase(it);
  nb_in_region -= 1;
  if (nb_in_region == 0) onExitRegion.Invoke(actor);
}

void Region::OnTriggerEnter(engine::Collider& other) {
  OnEnter(CharacterLink::CharacterOf(other.gameObject()));
}

void Region::OnTriggerExit(engine::Collider& other) {
  OnExit(CharacterLink::CharacterOf(other.gameObject()));
}

// Each axis is drawn on its own from center minus to center plus extents: center 10 with extents 2
// gives 8 to 12. Without a collider the extents are 0 and the result is the center.
glm::vec3 Region::PickRandomPosition() const {
  return {engine::Random::Range(center.x - extents.x, center.x + extents.x),
          engine::Random::Range(center.y - extents.y, center.y + extents.y),
          engine::Random::Range(center.z - extents.z, center.z + extents.z)};
}

namespace {
// Both borders are outside: with center 10 and extent 2, 8 and 12 fail while 8.1 passes. An extent
// of 0 therefore contains nothing, not even the center.
bool Within(float v, float c, float e) { return v > c - e && v < c + e; }
}  // namespace

bool Region::IsInside(const glm::vec3& p) const {
  return Within(p.x, center.x, extents.x) && Within(p.y, center.y, extents.y) && Within(p.z, center.z, extents.z);
}

bool Region::IsInsideXY(const glm::vec3& p) const {
  return Within(p.x, center.x, extents.x) && Within(p.y, center.y, extents.y);
}

bool Region::IsInsideXZ(const glm::vec3& p) const {
  return Within(p.x, center.x, extents.x) && Within(p.z, center.z, extents.z);
}

std::vector<Region*> Region::GetAll(const std::string& id) {
  std::vector<Region*> out;
  if (id.empty()) return out;
  for (Region* r : region_list)
    if (r->region_id == id) out.push_back(r);
  return out;
}

Region* Region::Get(const std::string& id) {
  std::vector<Region*> all = GetAll(id);
  if (all.empty()) return nullptr;
  if (all.size() == 1) return all.front();
  return all[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(all.size())))];
}

// Measures to the region's position, not to its box, so a point inside a large region can still be
// nearer to another one, or out of range of both.
Region* Region::GetNearest(const glm::vec3& pos, float range) {
  Region* best = nullptr;
  float best_dist = range;
  for (Region* r : region_list) {
    const float d = glm::distance(r->transform().position(), pos);
    if (d < best_dist) {
      best = r;
      best_dist = d;
    }
  }
  return best;
}

}  // namespace Quarrow
