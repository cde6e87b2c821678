#pragma once
// What the actions ask of a colonist: experience for the work done, the needs that sleeping serves
// and the consumables it uses. The colonist's component implements this on the character's object;
// a character without one is no colonist to the actions, which then skip those steps.
#include "colony/content/BonusType.h"
#include "colony/state/AttributeType.h"

namespace Quarrow {

class Character;
class CraftData;
class GroupData;
class Interactable;
class Inventory;

class ColonistActionLink {
 public:
  virtual ~ColonistActionLink() = default;
  // Experience on every skill track of bonus `type` that applies to the target.
  virtual void AddXP(BonusType type, float xp, Interactable* target, const CraftData* itarget) = 0;
  // Carries needs at all; one without them sleeps whatever its hunger.
  virtual bool HasAttributes() const = 0;
  virtual bool IsDepleted(AttributeType type) const = 0;
  virtual void AddAttribute(AttributeType type, float value) = 0;
  // Consumes one consumable of `group` from `inventory`, the one that gives most of `attribute`.
  virtual void UseItem(Inventory& inventory, const GroupData* group, AttributeType attribute) = 0;

  // The link on the character's object, or none.
  static ColonistActionLink* Of(const Character* character);
};

}  // namespace Quarrow
