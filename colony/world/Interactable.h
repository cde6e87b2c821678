#pragma once
// Everything a character can act on: how close it must come, how many may use it at once, where
// around it they stand, and the look-up by unique id that orders and save records use. Always
// comes with a Selectable (one is added when the object lacks it).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class ActionBasic;
class Character;
class Selectable;
class UniqueID;

class Interactable : public engine::Component {
 public:
  // How close a character must be to use the object; radius of the circle of interaction positions.
  float use_range = 5;
  // Number of interaction positions: how many characters may target it at once.
  int use_max = 8;
  // Centres of interaction; empty: the object's own position.
  std::vector<engine::Ref<engine::GameObject>> interact_points;
  // The actions characters can perform on it, in priority order (a character arriving without
  // an action takes the first it can do).
  std::vector<std::shared_ptr<ActionBasic>> actions;
  engine::CallbackList<Character*> onTarget;    // a character targets it
  engine::CallbackList<Character*> onInteract;  // a character interacts with it

  // Every live interactable, in creation order.
  static engine::PerWorld<std::vector<Interactable*>> interact_list;

  // The first registered interactable with that unique id; none for an empty id.
  static Interactable* Get(const std::string& uid);
  static const std::vector<Interactable*>& GetAll() { return interact_list; }

  // Blinks the selection marker, then raises onTarget.
  void Target(Character* character);
  void Interact(Character* character);
  bool IsInRange(const glm::vec3& pos) const { return IsInRange(pos, use_range); }
  bool IsInRange(const glm::vec3& pos, float range) const;
  bool IsInUseRange(const glm::vec3& pos) const { return IsInRange(pos, use_range); }
  // The interaction slots taken: a character that targets the object claims its slot and lets it
  // go when it moves on; a claimant whose object is gone holds none. One claim per character.
  struct SlotClaim {
    Character* character = nullptr;
    int index = 0;
  };
  void ClaimSlot(Character* character, int index);
  void ReleaseSlot(Character* character);
  // In the order they were made.
  std::vector<SlotClaim> GetClaims() const;
  // As many characters target it as it has positions.
  bool IsInteractFull() const;
  glm::vec3 GetInteractCenter() const { return GetInteractCenter(0); }
  // The object's position for a negative index or without points; else the point at index
  // modulo their number.
  glm::vec3 GetInteractCenter(int index) const;
  // Position `index` on the circle of use_range around its centre, put on the ground of `layers`
  // (the circle point itself when there is no ground under it).
  glm::vec3 GetInteractPosition(engine::LayerMask layers, int index) const;
  std::vector<glm::vec3> GetInteractPositions(engine::LayerMask layers) const;
  // The free position nearest to `character`, skipping those other claimants hold;
  // 0 when all are held.
  int GetInteractPositionIndex(Character* character, engine::LayerMask layers) const;

  Selectable* GetSelectable() const;
  UniqueID* GetUniqueID() const;
  // The object's unique id, or "".
  std::string UID() const;

  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("use_range", &Interactable::use_range);
    t.Field("use_max", &Interactable::use_max);
    t.Field("interact_points", &Interactable::interact_points);
    t.Field("actions", &Interactable::actions);
    t.Field("onTarget", &Interactable::onTarget);
    t.Field("onInteract", &Interactable::onInteract);
  }

 private:
  struct Claim {
    Character* character;
    engine::Ref<engine::GameObject> object;  // the claimant's, to drop the claim when it dies
    int index;
  };
  mutable std::vector<Claim> claims_;
  engine::Ref<Selectable> selectable_;
  engine::Ref<UniqueID> unique_id_;
};

}  // namespace Quarrow
