#pragma once
// The kind of an item definition, as ItemData::Type reports it.
#include <cstdint>
#include <utility>

#include "engine/core/Reflection.h"

namespace Quarrow {

enum class ItemType : int32_t {
  Default = 0,
  Equipment = 10,
  Consumable = 20,
  Projectile = 30,
};

}  // namespace Quarrow

template <>
struct engine::EnumNames<Quarrow::ItemType> {
  static constexpr std::pair<const char*, Quarrow::ItemType> values[] = {
      {"Default", Quarrow::ItemType::Default},
      {"Equipment", Quarrow::ItemType::Equipment},
      {"Consumable", Quarrow::ItemType::Consumable},
      {"Projectile", Quarrow::ItemType::Projectile},
  };
};
