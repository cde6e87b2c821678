/*
 * Defines equipment as an item kind with a slot, a bonus, and weapon and projectile values. One
 * class serves worn items and weapons alike: equip_type tells them apart, and the ammunition kind
 * derives from it. Describe lists the fields to the engine, and the name tables at the end give
 * the two enums their textual names.
 */
#pragma once
// Equipment: worn items that add armour or a bonus, and weapons.
#include <cstdint>
#include <memory>
#include <string>

#include "colony/content/BonusType.h"
#include "colony/content/ItemData.h"

namespace Quarrow {

// The values are explicit and spaced, so a new entry can go between two others without renumbering
// them.
enum class EquipType : int32_t {
  Equip = 0,
  WeaponMelee = 5,
  WeaponRanged = 10,
};

enum class EquipSlot : int32_t {
  None = 0,
  Hand = 5,
  Head = 10,
  Body = 20,
  Feet = 30,
  Ammo = 40,
};

class ItemEquipData : public ItemData {
 public:
  // A definition that leaves this out is not a weapon.
  EquipType equip_type = EquipType::Equip;
  EquipSlot equip_slot = EquipSlot::None;  // where it is worn
  int armor = 0;
  BonusType bonus = BonusType::None;
  float bonus_value = 0;
  std::shared_ptr<GroupData> bonus_target;  // none: the bonus applies to everything
  int attack_damage = 0;
  float attack_range = 1;
  std::shared_ptr<GroupData> projectile_group;  // ammunition items the ranged weapon fires
  engine::TemplateRef projectile_default;       // fired when no ammunition item applies
  engine::TemplateRef equip_template;           // model attached while equipped

  // Ammunition overrides this with Projectile, so comparing Type() with Equipment misses it even
  // though it is an ItemEquipData.
  ItemType Type() const override { return ItemType::Equipment; }
  bool IsWeapon() const { return equip_type == EquipType::WeaponMelee || equip_type == EquipType::WeaponRanged; }
  bool IsRanged() const { return equip_type == EquipType::WeaponRanged; }
  // Hands this item's bonus and target group to the shared BonusApplies rule; bonus_value plays no
  // part in the decision.
  bool BonusAppliesTo(BonusType type, const GroupCarrier* target, const CraftData* target_data) const {
    return BonusApplies(bonus, bonus_target.get(), type, target, target_data);
  }

  // The first equipment item (ammunition included) with this id in the item registry.
  static std::shared_ptr<ItemEquipData> Get(const std::string& id);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    // The inherited fields are described first. A new member needs its own line below to be
    // described as well.
    ItemData::Describe(t);
    t.Field("equip_type", &ItemEquipData::equip_type);
    t.Field("equip_slot", &ItemEquipData::equip_slot);
    t.Field("armor", &ItemEquipData::armor);
    t.Field("bonus", &ItemEquipData::bonus);
    t.Field("bonus_value", &ItemEquipData::bonus_value);
    t.Field("bonus_target", &ItemEquipData::bonus_target);
    t.Field("attack_damage", &ItemEquipData::attack_damage);
    t.Field("attack_range", &ItemEquipData::attack_range);
    t.Field("projectile_group", &ItemEquipData::projectile_group);
    t.Field("projectile_default", &ItemEquipData::projectile_default);
    t.Field("equip_template", &ItemEquipData::equip_template);
  }
};

}  // namespace Quarrow

// Stands outside Quarrow because a specialisation must be declared in a namespace enclosing its
// template. Keep it in this header, so that it is seen before Describe is instantiated for a
// registered type.
template <>
struct engine::EnumNames<Quarrow::EquipType> {
  static constexpr std::pair<const char*, Quarrow::EquipType> values[] = {
      {"Equip", Quarrow::EquipType::Equip},
      {"WeaponMelee", Quarrow::EquipType::WeaponMelee},
      {"WeaponRanged", Quarrow::EquipType::WeaponRanged},
  };
};

template <>
struct engine::EnumNames<Quarrow::EquipSlot> {
  // A new slot needs a pair here too, since the table is written by hand and does not follow the
  // enum.
  static constexpr std::pair<const char*, Quarrow::EquipSlot> values[] = {
      {"None", Quarrow::EquipSlot::None}, {"Hand", Quarrow::EquipSlot::Hand}, {"Head", Quarrow::EquipSlot::Head},
      {"Body", Quarrow::EquipSlot::Body}, {"Feet", Quarrow::EquipSlot::Feet}, {"Ammo", Quarrow::EquipSlot::Ammo},
  };
};
