#pragma once
// Ammunition: an equipment item that a ranged weapon fires, one unit a shot.
#include <memory>
#include <string>

#include "colony/content/ItemEquipData.h"

namespace Quarrow {

class ItemProjData : public ItemEquipData {
 public:
  int damage_bonus = 0;                    // added to the damage of a shot that uses it
  int equip_stack = 10;                    // authored, read by nothing
  engine::TemplateRef projectile_template;  // the flying projectile, in place of the weapon's default

  ItemType Type() const override { return ItemType::Projectile; }

  // The first ammunition item with this id in the item registry.
  static std::shared_ptr<ItemProjData> Get(const std::string& id);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ItemEquipData::Describe(t);
    t.Field("damage_bonus", &ItemProjData::damage_bonus);
    t.Field("equip_stack", &ItemProjData::equip_stack);
    t.Field("projectile_template", &ItemProjData::projectile_template);
  }
};

}  // namespace Quarrow
