#pragma once
// How characters, storage, factories and the colony hold items. The contents are not kept here:
// they are the world state's item map under the inventory's id, so they survive saves by
// themselves. The component adds capacity in cargo (units x the item's cargo size) and the
// look-ups. Every global inventory, and every one without a unique id, shares the colony-wide
// map "_GLOBAL_": the common stock that costs are paid from.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "colony/content/CostPlan.h"
#include "colony/content/ItemData.h"
#include "colony/content/ItemSet.h"
#include "colony/state/AttributeType.h"
#include "colony/state/InventoryData.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class CraftData;
class GroupData;
class Selectable;
class Storage;
class UniqueID;

class Inventory : public engine::Component {
 public:
  bool global = true;      // uses the colony-wide map and has no capacity limit
  int cargo_max = 100;     // capacity in cargo units; 0 or less: no limit
  std::vector<ItemSet> starting_items;  // given the first time the map is made
  engine::CallbackList<> onInventoryChanged;  // after items were added or moved
  int cargo_bonus = 0;     // extra capacity, set from outside (a character's bonus)

  // Every live inventory, in creation order.
  static engine::PerWorld<std::vector<Inventory*>> inventory_list;

  // Adds (positive) or takes away (negative) units; an addition is cut to the free capacity, and
  // when nothing fits "Not enough space in inventory for <title>" is logged.
  void AddItem(const ItemData* item, int quantity);
  // Moves as much as fits into `target`, entry by entry in map order.
  void Transfer(Inventory* target);
  // Transfer into the storage building's inventory (defined with Storage, colony/buildings).
  void Transfer(Storage& storage);
  // Takes up to `quantity` units away and lays them in the world as one stack at `pos`.
  void DropItem(const std::shared_ptr<ItemData>& item, const glm::vec3& pos, int quantity);
  // Holds `multiply` times the merged item and filler cost, each unit counted once: an item in a
  // filler's group pays the filler only with what its own entry leaves.
  bool HasCraftCost(const CraftData* craftable, int multiply) const;
  // Takes what the check counted (as far as held), without checking first.
  void PayCraftCost(const CraftData* craftable, int multiply);
  // Gives back the items of the cost, and each filler's share as the group's item that a
  // payment spends first.
  void RefundCraftCost(const CraftData* craftable, int multiply);
  // Pays `quantity` units with items of the group, lowest priority first, as far as it holds them.
  void PayItemGroup(const GroupData* group, int quantity);

  std::optional<ItemSet> GetItem(const std::shared_ptr<ItemData>& item) const;
  // Of the held items of exactly that kind and in the group, the one of highest priority.
  std::optional<ItemSet> GetItem(ItemType type, const GroupData* group) const;
  // With an attribute: the consumable that gives most of it (then the higher priority).
  std::optional<ItemSet> GetItem(ItemType type, const GroupData* group, AttributeType attr) const;
  // Held items in the group (all for none) that have a definition, in map order.
  std::vector<ItemSet> GetItems(const GroupData* group) const;
  std::vector<ItemSet> GetItems() const { return GetItems(nullptr); }
  bool HasItem(const ItemData* item, int quantity) const { return CountItem(item) >= quantity; }
  int CountItem(const ItemData* item) const;
  bool HasItemGroup(const GroupData* group, int quantity) const { return CountItemGroup(group) >= quantity; }
  // Units held of items in the group; with no group, of every entry.
  int CountItemGroup(const GroupData* group) const;
  int CountItems() const;
  bool IsEmpty() const { return CountItems() == 0; }
  int GetCargo() const;
  int GetCargoMax() const;
  int CountAvailableCargo() const;
  bool IsMax() const { return GetCargo() >= GetCargoMax(); }
  void SetCargoBonus(int bonus) { cargo_bonus = bonus; }

  Selectable* GetSelectable() const;
  // "_GLOBAL_" when global or without a unique id; else the unique id.
  std::string UID() const;
  // The map under UID, made empty on first access; none without a world state.
  std::shared_ptr<InventoryData> SData() const;

  // The first registered global inventory.
  static Inventory* GetGlobal();
  // The first registered inventory whose UID is `uid`; none for an empty id.
  static Inventory* Get(const std::string& uid);
  static std::string GetGlobalInventoryUID() { return "_GLOBAL_"; }
  // The colony-wide map, with or without a global inventory in the scene; none without a world
  // state.
  static std::shared_ptr<InventoryData> GetGlobalData();
  static const std::vector<Inventory*>& GetAll() { return inventory_list; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("global", &Inventory::global);
    t.Field("cargo_max", &Inventory::cargo_max);
    t.Field("starting_items", &Inventory::starting_items);
    t.Field("onInventoryChanged", &Inventory::onInventoryChanged);
  }

 private:
  // The map when it exists; reading never makes one, so a look-up before the first frame cannot
  // cost the inventory its starting items.
  const InventoryData* Peek() const;
  CostPlan PlanCraftCost(const CraftData* craftable, int multiply) const;
  void ListenForRemoval();
  // When its object is removed for good, what it held is laid on the floor under it as loose
  // stacks, or goes to the colony's stock where there is no floor (or the item cannot lie there).
  void SpillContents();
  int64_t Capacity() const;
  int64_t Cargo() const;

  engine::Ref<Selectable> selectable_;
  engine::Ref<UniqueID> unique_id_;
  bool listening_ = false;
};

}  // namespace Quarrow
