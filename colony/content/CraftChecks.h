#pragma once
// What the live colony answers when a definition's cost or requirements are checked. Each
// service installs its own part; a part not installed answers as an empty colony would: nothing
// held (only quantities of 0 or less are), no building, no technology.
#include <functional>
#include <optional>

namespace Quarrow {

class CraftData;
class ConstructionData;
class GroupData;
class ItemData;

struct CraftChecks {
  // The colony's global inventory holds `quantity` of the item / of items of the group.
  // Installed by Inventory.
  static inline std::function<bool(const ItemData& item, int quantity)> has_item;
  static inline std::function<bool(const GroupData& group, int quantity)> has_item_group;
  // Completed buildings of the kind, counted with the kinds that list it among their equivalents.
  // Installed by construction counting.
  static inline std::function<int(const ConstructionData& kind)> count_buildings;
  // Whether a technology is completed; nullopt when `data` is not a technology. Installed by the
  // technology service; with none installed, no definition is a technology.
  static inline std::function<std::optional<bool>(const CraftData& data)> tech_completed;

  static bool HasItem(const ItemData& item, int quantity) {
    return has_item ? has_item(item, quantity) : quantity <= 0;
  }
  static bool HasItemGroup(const GroupData& group, int quantity) {
    return has_item_group ? has_item_group(group, quantity) : quantity <= 0;
  }
  static int CountBuildings(const ConstructionData& kind) { return count_buildings ? count_buildings(kind) : 0; }
  static std::optional<bool> TechCompleted(const CraftData& data) {
    return tech_completed ? tech_completed(data) : std::nullopt;
  }
  // Forgets every installed part (tests, and services going away).
  static void Reset() {
    has_item = nullptr;
    has_item_group = nullptr;
    count_buildings = nullptr;
    tech_completed = nullptr;
  }
};

}  // namespace Quarrow
