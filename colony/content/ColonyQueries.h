#pragma once
// What the content definitions ask of the live colony: the global stock (cost checks), completed
// buildings and technologies (requirement checks), and the names colonists already wear. One set
// per world, so a new world starts clean. The kinds that know the answers fill their part in from
// their own files (AddDefault); a part nobody filled answers as an empty colony would: nothing held
// (only quantities of 0 or less are), no building, no technology, no name taken. With no world
// running, every answer is an empty colony's.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "colony/content/CostPlan.h"

namespace engine {
class World;
}

namespace Quarrow {

class CraftData;
class ConstructionData;
class GroupData;
class ItemData;
struct CraftCostData;

struct ColonyQueries {
  // The colony's global inventory holds `quantity` of the item / of items of the group.
  std::function<bool(const ItemData& item, int quantity)> has_item;
  std::function<bool(const GroupData& group, int quantity)> has_item_group;
  // The global inventory holds `multiply` times the whole cost, each unit counted once (an item
  // in a filler's group pays the filler only with what its own entry leaves); unfilled: asked
  // entry by entry of the two above.
  std::function<bool(const CraftCostData& cost, int multiply)> has_cost;
  // How the global inventory would pay `multiply` times the cost, as `has_cost` counts it: what a
  // cost display marks as missing. Unfilled: entry by entry of `has_item` and `has_item_group`,
  // an entry not held missing whole.
  std::function<CostPlan(const CraftCostData& cost, int multiply)> plan_cost;
  // Completed buildings of the kind, counted with the kinds that list it among their equivalents.
  std::function<int(const ConstructionData& kind)> count_buildings;
  // Whether a technology is completed; nullopt when `data` is not a technology.
  std::function<std::optional<bool>(const CraftData& data)> tech_completed;
  // The names of the living colonists.
  std::function<std::vector<std::string>()> living_names;
  // Whether a living colonist wears `name`, as `living_names` would list it, answered without
  // making the list; unfilled: looked for in `living_names`.
  std::function<bool(const std::string& name)> name_worn;

  // A world's set, made with every default filled in.
  ColonyQueries();
  static ColonyQueries& Of(engine::World& world);
  // From a static initialiser: fills a part into every world's set.
  static bool AddDefault(std::function<void(ColonyQueries&)> fill);

  // The current world's answers.
  static bool HasItem(const ItemData& item, int quantity);
  static bool HasItemGroup(const GroupData& group, int quantity);
  static bool HasCost(const CraftCostData& cost, int multiply);
  static CostPlan PlanCost(const CraftCostData& cost, int multiply);
  static int CountBuildings(const ConstructionData& kind);
  static std::optional<bool> TechCompleted(const CraftData& data);
  static std::vector<std::string> LivingNames();
  static bool IsNameWorn(const std::string& name);
};

}  // namespace Quarrow
