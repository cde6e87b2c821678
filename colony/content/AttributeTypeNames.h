#pragma once
// Attribute types by name in content files ("type": "Hunger"); numbers are read too.
#include <utility>

#include "colony/state/AttributeType.h"
#include "engine/core/Reflection.h"

template <>
struct engine::EnumNames<Quarrow::AttributeType> {
  static constexpr std::pair<const char*, Quarrow::AttributeType> values[] = {
      {"None", Quarrow::AttributeType::None},         {"Health", Quarrow::AttributeType::Health},
      {"Energy", Quarrow::AttributeType::Energy},     {"Happiness", Quarrow::AttributeType::Happiness},
      {"Hunger", Quarrow::AttributeType::Hunger},     {"Thirst", Quarrow::AttributeType::Thirst},
      {"Heat", Quarrow::AttributeType::Heat},
  };
};
