/*
 * Keeps the registry of interactables and shares out the places to stand around each one. A
 * character's free place comes from GetInteractPositionIndex, is held with ClaimSlot and is given
 * back with ReleaseSlot. The claims are the state these share, and both the full check and the
 * search read them through GetClaims, which first drops claimants that are gone.
 */
#include "colony/world/Interactable.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "colony/content/ActionBasic.h"
#include "colony/core/PhysicsTool.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Selectable.h"
#include "colony/world/CharacterLink.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Interactable, "Interactable");

engine::PerWorld<std::vector<Interactable*>> Interactable::interact_list;

void Interactable::OnCreate() {
  interact_list.push_back(this);
  Selectable* select = GetComponent<Selectable>();
  if (!select) select = gameObject().AddComponent<Selectable>();
  selectable_.Reset(select);
  unique_id_.Reset(GetComponent<UniqueID>());
}

void Interactable::OnRemove() { std::erase(interact_list.value(), this); }

Selectable* Interactable::GetSelectable() const { return selectable_.get(); }

UniqueID* Interactable::GetUniqueID() const { return unique_id_ ? unique_id_.get() : GetComponent<UniqueID>(); }

std::string Interactable::UID() const {
  // A run-time object may get its UniqueID after this component was created.
  const UniqueID* id = GetUniqueID();
  return id ? id->uid : std::string();
}

Interactable* Interactable::Get(const std::string& uid) {
  // Objects without an id all read "": an empty id names none of them.
  if (uid.empty()) return nullptr;
  // Reads each id afresh instead of keeping an index, so an id assigned after creation is still
  // found.
  for (Interactable* i : interact_list)
    if (i->UID() == uid) return i;
  return nullptr;
}

void Interactable::Target(Character* character) {
  if (Selectable* select = selectable_.get()) select->DoSelectFX();
  onTarget.Invoke(character);
}

void Interactable::Interact(Character* character) { onInteract.Invoke(character); }

bool Interactable::IsInRange(const glm::vec3& pos, float range) const {
  return glm::distance(transform().position(), pos) <= range;
}

void Interactable::ClaimSlot(Character* character, int index) {
  if (!character) return;
  // Dropping the old claim first keeps one per character; claiming again also moves the character
  // to the end of the order.
  ReleaseSlot(character);
  claims_.push_back({character, engine::Ref<engine::GameObject>(CharacterLink::ObjectOf(character)), index});
}

void Interactable::ReleaseSlot(Character* character) {
  std::erase_if(claims_, [character](const Claim& c) { return c.character == character; });
}

// Prunes the mutable claims_, so even this const call can shorten the list.
std::vector<Interactable::SlotClaim> Interactable::GetClaims() const {
  // A claimant that died without letting go holds nothing.
  std::erase_if(claims_, [](const Claim& c) { return !c.object; });
  std::vector<SlotClaim> out;
  for (const Claim& c : claims_) out.push_back({c.character, c.index});
  return out;
}

bool Interactable::IsInteractFull() const {
  // Compared as signed numbers, so a use_max of zero or less reads as full even without claims.
  return static_cast<long long>(GetClaims().size()) >= use_max;
}

glm::vec3 Interactable::GetInteractCenter(int index) const {
  if (index < 0 || interact_points.empty()) return transform().position();
  // With three points, index 4 uses point 1. A point whose object is gone falls back to this
  // object's position.
  const engine::GameObject* point = interact_points[static_cast<size_t>(index) % interact_points.size()].get();
  return point ? point->transform().position() : transform().position();
}

glm::vec3 Interactable::GetInteractPosition(engine::LayerMask layers, int index) const {
  // With use_max 8 and use_range 5, index 2 lies at 90 degrees, 5 units from the centre along z.
  const glm::vec3 center = GetInteractCenter(index);
  // No positions at all: the one spot is straight along x, rather than a division by zero.
  const float degrees = use_max > 0 ? static_cast<float>(index) * 360.0f / static_cast<float>(use_max) : 0.0f;
  const float angle = glm::radians(degrees);
  const glm::vec3 candidate = center + use_range * glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
  glm::vec3 ground;
  // Off the ground the circle point still beats the world origin.
  if (PhysicsTool::FindGroundPosition(candidate, layers, ground, 999.0f)) return ground;
  return candidate;
}

std::vector<glm::vec3> Interactable::GetInteractPositions(engine::LayerMask layers) const {
  std::vector<glm::vec3> out;
  for (int i = 0; i < use_max; ++i) out.push_back(GetInteractPosition(layers, i));
  return out;
}

int Interactable::GetInteractPositionIndex(Character* character, engine::LayerMask layers) const {
  std::set<int> taken;
  // The character's own claim is left out, so asking again can return the place it already holds.
  for (const SlotClaim& claim : GetClaims())
    if (claim.character != character) taken.insert(claim.index);
  // Without an object for the character, distances are measured from the interactable itself.
  glm::vec3 from = transform().position();
  if (engine::GameObject* object = CharacterLink::ObjectOf(character)) from = object->transform().position();
  const std::vector<glm::vec3> positions = GetInteractPositions(layers);
  int best = 0;
  float best_dist = 99999.0f;
  for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
    if (taken.count(i)) continue;
    const float d = glm::distance(positions[static_cast<size_t>(i)], from);
    // The strict comparison gives a tie to the lower index.
    if (d < best_dist) {
      best = i;
      best_dist = d;
    }
  }
  return best;
}

}  // namespace Quarrow
