#pragma once
// What a character learns from the hits it lands. The colonist's experience component implements
// this; a Destructible hit by a character hands it the damage dealt, once as attack value and once
// as attack percent experience, with the object hit as the target.
#include "colony/content/BonusType.h"

namespace Quarrow {

class CraftData;
class Interactable;

class AttackExperience {
 public:
  virtual ~AttackExperience() = default;
  virtual void AddXP(BonusType type, float xp, Interactable* target, const CraftData* itarget) = 0;
};

}  // namespace Quarrow
