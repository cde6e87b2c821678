#pragma once
// What the attack action asks of a character's attack component, beyond the range and fighting
// state the character itself asks for: whether a target may be attacked, whether the next strike
// is ready, and the strike. A character without one cannot attack.
namespace Quarrow {

class Character;
class Destructible;

class AttackActionLink {
 public:
  virtual ~AttackActionLink() = default;
  virtual bool CanAttack(Destructible& target) const = 0;
  virtual bool IsCooldownReady() const = 0;
  virtual void AttackStrike(Destructible& target) = 0;

  // The link on the character's object, or none.
  static AttackActionLink* Of(const Character* character);
};

}  // namespace Quarrow
