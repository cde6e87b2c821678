/*
 * Makes hit points and the health need one value by sending Destructible's readings through the
 * sibling ColonistAttribute, whose update in turn refreshes hp each frame.
 */
#include "colony/characters/ColonistDestructible.h"

#include <algorithm>
#include <cmath>

#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/content/IntMath.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ColonistDestructible, "ColonistDestructible");

namespace {

// To the nearest integer, halves to the even neighbour, kept inside int.
int RoundEven(double value) {
  // 2.5 gives 2 and 3.5 gives 4 in the default rounding mode. The inner clamp comes before the
  // cast because converting a double outside the int64_t range is undefined.
  return ClampToInt(static_cast<int64_t>(std::clamp(std::nearbyint(value), -9.0e18, 9.0e18)));
}

}  // namespace

void ColonistDestructible::OnCreate() {
  Destructible::OnCreate();
  character.Reset(GetComponent<Character>());
  colonist.Reset(GetComponent<Colonist>());
  needs_.Reset(GetComponent<ColonistAttribute>());
}

ColonistAttribute* ColonistDestructible::Needs() const {
  return needs_ ? needs_.get() : GetComponent<ColonistAttribute>();
}

int ColonistDestructible::HP() const {
  const ColonistAttribute* needs = Needs();
  if (!needs) return Destructible::HP();
  return static_cast<int>(std::clamp(needs->GetAttributeValue(AttributeType::Health), -2.0e9f, 2.0e9f));
}

void ColonistDestructible::SetHP(int value) {
  if (ColonistAttribute* needs = Needs())
    needs->SetAttribute(AttributeType::Health, static_cast<float>(value));
  // hp takes the value as given while the need clamps it; the next needs update brings them
  // together again.
  hp = value;
}

int ColonistDestructible::MaxHP() const {
  const ColonistAttribute* needs = Needs();
  if (!needs) return Destructible::MaxHP();
  return static_cast<int>(std::clamp(needs->GetAttributeMax(AttributeType::Health), -2.0e9f, 2.0e9f));
}

int ColonistDestructible::Armor() const {
  Character* body = character.get();
  if (!Needs() || !body) return Destructible::Armor();
  const double percent = body->GetBonusValue(BonusType::ArmorPercent);
  const double value = body->GetBonusValue(BonusType::ArmorValue);
  // The two parts are rounded separately: armor 10 with a 0.25 percent bonus gives 12.5, so 12,
  // and a value bonus of 3 makes 15.
  return AddClamped(RoundEven(armor * (1.0 + percent)), RoundEven(value));
}

}  // namespace Quarrow
