#pragma once
// A sibling component that adds to a character's bonus sums (its equipment, its colonist's
// technologies, class and levels). The character adds its temporary effect first, then each
// source in ascending `BonusSourceOrder` (equipment 0, colonist 1), and caches the sums it asks
// for without a target: a source whose answer changes calls its character's InvalidateBonuses
// (or Character::InvalidateAllBonuses for a colony-wide change such as a technology).
#include "colony/content/BonusType.h"

namespace Quarrow {

class CraftData;
class Interactable;

class CharacterBonusSource {
 public:
  virtual ~CharacterBonusSource() = default;
  virtual int BonusSourceOrder() const = 0;
  // Adds this source's bonus of `type` for the target object and definition (each may be none)
  // to `sum`, term by term in the source's own order.
  virtual void AddCharacterBonus(float& sum, BonusType type, Interactable* target, const CraftData* itarget) const = 0;
};

}  // namespace Quarrow
