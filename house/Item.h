#pragma once
// The kinds of supply the alarm run collects and the bunker days keep on their shelves. `Yes` and
// `No` are the answers of a scenario choice, never an object; the values are shared with the
// choice type of the bunker days.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Reflection.h"

enum class Item : int32_t {
  Yes = 0,
  No = 1,
  Food = 2,
  Water = 3,
  FirstAid = 4,
  Gun = 5,
  Flashlight = 6,
  GasMask = 7,
  BodyArmor = 8,
  Radio = 9,
};

template <>
struct engine::EnumNames<Item> {
  static constexpr std::pair<const char*, Item> values[] = {
      {"Yes", Item::Yes},         {"No", Item::No},
      {"Food", Item::Food},       {"Water", Item::Water},
      {"FirstAid", Item::FirstAid}, {"Gun", Item::Gun},
      {"Flashlight", Item::Flashlight}, {"GasMask", Item::GasMask},
      {"BodyArmor", Item::BodyArmor}, {"Radio", Item::Radio},
  };
};

// The kind's name as the log lines write it; its number for a value outside the list.
inline std::string ItemName(Item item) {
  for (const auto& [name, value] : engine::EnumNames<Item>::values)
    if (value == item) return name;
  return std::to_string(static_cast<int32_t>(item));
}
