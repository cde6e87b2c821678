#pragma once
// What the character asks of its attack component.
namespace Quarrow {

class Interactable;

class CharacterAttackLink {
 public:
  virtual ~CharacterAttackLink() = default;
  virtual bool IsFighting() const = 0;
  // The target is within attack range.
  virtual bool IsAttackTargetInRange(Interactable* target) const = 0;
};

}  // namespace Quarrow
