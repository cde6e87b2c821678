#pragma once
// The bonus vocabulary shared by equipment, colonist kinds, level tracks and technologies, and
// the rule by which a carrier's bonus counts for a query.
#include <cstdint>
#include <utility>

#include "colony/content/GroupCarrier.h"
#include "engine/core/Reflection.h"

namespace Quarrow {

class CraftData;

enum class BonusType : int32_t {
  None = 0,
  AttackValue = 10,    // added to attack damage, rounded
  AttackPercent = 11,  // attack damage x (1 + v)
  ArmorValue = 12,     // added to armour, rounded
  ArmorPercent = 13,   // armour x (1 + v)
  AttackSpeed = 14,    // attack rate x (1 + v)
  MoveSpeed = 16,      // movement speed x (1 + v)
  GatherSpeed = 20,    // gathering speed x (1 + v)
  FactorySpeed = 22,   // factory work speed x (1 + v)
  BuildSpeed = 24,     // construction speed x (1 + v)
  ColonySize = 30,     // added to the colony's population limit
  InventorySize = 32,  // added to a character's inventory capacity, rounded
};

// A carrier's bonus (its type and the group it is limited to, none for everything) counts for a
// query of `type`, about an optional target object and an optional target definition, when the
// types are equal and: the query names neither target, or a named target object carries the
// group, or a named target definition carries it.
bool BonusApplies(BonusType bonus, const GroupData* bonus_target, BonusType type, const GroupCarrier* target,
                  const CraftData* target_data);

}  // namespace Quarrow

template <>
struct engine::EnumNames<Quarrow::BonusType> {
  static constexpr std::pair<const char*, Quarrow::BonusType> values[] = {
      {"None", Quarrow::BonusType::None},
      {"AttackValue", Quarrow::BonusType::AttackValue},
      {"AttackPercent", Quarrow::BonusType::AttackPercent},
      {"ArmorValue", Quarrow::BonusType::ArmorValue},
      {"ArmorPercent", Quarrow::BonusType::ArmorPercent},
      {"AttackSpeed", Quarrow::BonusType::AttackSpeed},
      {"MoveSpeed", Quarrow::BonusType::MoveSpeed},
      {"GatherSpeed", Quarrow::BonusType::GatherSpeed},
      {"FactorySpeed", Quarrow::BonusType::FactorySpeed},
      {"BuildSpeed", Quarrow::BonusType::BuildSpeed},
      {"ColonySize", Quarrow::BonusType::ColonySize},
      {"InventorySize", Quarrow::BonusType::InventorySize},
  };
};
