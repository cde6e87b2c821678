#pragma once
// A colonist's hit points are its health need: reading them reads the health value (cut toward
// zero), setting them sets it, and the maximum is the health attribute's. Armor is the authored
// armor with the character's armor bonuses, worked out at every read. Without the colonist's
// ColonistAttribute it behaves as a plain Destructible.
#include "colony/combat/Destructible.h"
#include "engine/core/Ref.h"

namespace Quarrow {

class Character;
class Colonist;
class ColonistAttribute;

class ColonistDestructible : public Destructible {
 public:
  engine::Ref<Character> character;
  engine::Ref<Colonist> colonist;

  int HP() const override;
  void SetHP(int value) override;
  int MaxHP() const override;
  // round(armor × (1 + ArmorPercent bonus)) + round(ArmorValue bonus), halves to even.
  int Armor() const override;

  void OnCreate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    Destructible::Describe(t);
  }

 private:
  ColonistAttribute* Needs() const;
  engine::Ref<ColonistAttribute> needs_;
};

}  // namespace Quarrow
